/*
 * Follows the player's current section and keeps one label in step with it. Two subscriptions work
 * together: one for the section itself, and a second, replaced on every change of section, for the
 * unlocking of a section that is still locked. Both lead to RefreshLabel, which derives the text
 * from currentSection alone, so that field must be set before it runs.
 */
#include "game/ui/presenters/CurrentMarketSectionPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/applicationsetup/ReducedMotion.h"
#include "game/foundation/Localization.h"
#include "game/market/IMarketSection.h"
#include "game/market/triggers/SectionTrigger.h"

namespace Larkspur::UI::Presenters {

void CurrentMarketSectionPresenter::Describe(
    Engine::Content::TypeDescription<CurrentMarketSectionPresenter>& d) {
    d.Field("nameLabel", &CurrentMarketSectionPresenter::nameLabel).Required();
    d.Field("animationRoot", &CurrentMarketSectionPresenter::animationRoot);
    d.Field("lockedSectionTextTerm", &CurrentMarketSectionPresenter::lockedSectionTextTerm);
}

void CurrentMarketSectionPresenter::Start() {
    playerSectionObserver = Market::Triggers::PlayerSectionObserver::GetInstance();
    if (!playerSectionObserver) {
        return;
    }
    sectionObserver = playerSectionObserver->Section().Subscribe(
        [this](Market::IMarketSection* const& section) { OnSection(section); });
}

void CurrentMarketSectionPresenter::OnDestroy() {
    sectionObserver.Dispose();
    sectionUnlockedObserver.Dispose();
}

void CurrentMarketSectionPresenter::OnSection(Market::IMarketSection* section) {
    // A repeat of the same section neither rewrites the label nor punches. This also covers a null
    // section while none is current yet.
    if (section == currentSection) {
        return;
    }
    // Ends the watch on the section being left, which would otherwise go on refreshing the label.
    sectionUnlockedObserver.Dispose();
    // True whenever no section was current: going from A to B or from A to none punches, from none
    // to B does not.
    const bool first = currentSection == nullptr;
    currentSection = section;
    RefreshLabel();
    if (!first) {
        auto& tweens = GetWorld().GetSystem<Engine::TweenSystem>();
        // Rewinding before the kill puts the scale back; a punch cut off halfway would otherwise
        // leave the root enlarged, and the next punch would start from there. This runs even when
        // reduced motion skips the new punch.
        tweens.Rewind(*this);
        tweens.Kill(*this);
        Engine::SceneObject* root = animationRoot.Get();
        if (root != nullptr && !ApplicationSetup::ReducedMotion::IsOn()) {
            Engine::DoPunchScale(root->GetTransform(), glm::vec3(PunchStrength), PunchDuration, 1, 1.0f)
                .SetTarget(*this);
        }
    }
    // A section that is already unlocked shows its name at once and needs no watch.
    if (section && !section->Unlocked().Value()) {
        sectionUnlockedObserver = section->Unlocked().Subscribe([this](const bool&) { RefreshLabel(); });
    }
}

void CurrentMarketSectionPresenter::RefreshLabel() {
    Engine::UI::Text* label = nameLabel.Get();
    if (!label) {
        return;
    }
    if (!currentSection) {
        label->SetText("");
    } else if (currentSection->Unlocked().Value()) {
        label->SetText(currentSection->SectionName());
    } else {
        label->SetText(Localization::GetInstance()->Translate(lockedSectionTextTerm));
    }
}

} // namespace Larkspur::UI::Presenters
