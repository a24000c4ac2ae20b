/*
 * Moves the cameraLimit object along a fixed line according to how many market sections are
 * unlocked. Start records the line's direction and gathers the sections; Update then counts the
 * unlocked ones and places the limit afresh from cameraStart each frame, so nothing accumulates
 * and an unlock needs no event.
 */
#include "game/camera/SectionBasedCameraLimit.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "game/market/MarketSection.h"

#include <algorithm>

namespace Larkspur::CameraControl {

void SectionBasedCameraLimit::Describe(Engine::Content::TypeDescription<SectionBasedCameraLimit>& d) {
    d.Field("cameraStart", &SectionBasedCameraLimit::cameraStart).Required();
    d.Field("cameraLimit", &SectionBasedCameraLimit::cameraLimit).Required();
    d.Field("initialAllowedDistance", &SectionBasedCameraLimit::initialAllowedDistance);
    d.Field("distancePerUnlockedSection", &SectionBasedCameraLimit::distancePerUnlockedSection);
    d.Field("heightPerSection", &SectionBasedCameraLimit::heightPerSection);
}

void SectionBasedCameraLimit::Start() {
    if (!cameraStart || !cameraLimit) {
        Engine::LogError("The camera limit needs both cameraStart and cameraLimit; it moves nothing.", this);
        return;
    }
    const glm::vec3 along = cameraLimit->GetTransform().Position() - cameraStart->GetTransform().Position();
    const float length = glm::length(along);
    // Taken once, before Update first moves cameraLimit, so the height added later does not tilt
    // the line.
    direction = length > 0.0f ? along / length : glm::vec3(0);
    sections.clear();
    for (Market::MarketSection* section : GetWorld().FindObjectsOfType<Market::MarketSection>()) {
        sections.emplace_back(section);
    }
    ready = true;
}

int SectionBasedCameraLimit::UnlockedSectionCount() const {
    int count = 0;
    for (const auto& section : sections) {
        // A reference that no longer yields a section is skipped and counts as locked.
        if (const Market::MarketSection* live = section.Get(); live && live->Unlocked().Value()) {
            ++count;
        }
    }
    return count;
}

void SectionBasedCameraLimit::Update() {
    // The ends are tested again because either reference may become empty after Start.
    if (!ready || !cameraStart || !cameraLimit) {
        return;
    }
    // Sections beyond the first each add a stretch and a storey; with none unlocked the end stays
    // where one unlocked section puts it.
    const int further = std::max(UnlockedSectionCount() - 1, 0);
    // With an initial distance of 4 and 3 per section, three unlocked sections give further = 2
    // and a distance of 10; none or one gives 4.
    const float distance = initialAllowedDistance + distancePerUnlockedSection * static_cast<float>(further);
    Engine::Transform& limit = cameraLimit->GetTransform();
    limit.SetPosition(cameraStart->GetTransform().Position() + direction * distance);
    glm::vec3 local = limit.LocalPosition();
    // Set after the world position, because the height is local to the limit's parent and replaces
    // whatever y the line gave.
    local.y = heightPerSection * static_cast<float>(further);
    limit.SetLocalPosition(local);
}

} // namespace Larkspur::CameraControl
