/*
 * Answers position requests from transforms read at each call, so a moved marker counts at once. A
 * line locator first settles its two ends, then picks between them.
 */
#include "game/foundation/Locator.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/foundation/VectorMath.h"

namespace Larkspur {

glm::vec3 PointLocator::GetRandomPosition() {
    return GetTransform().Position();
}
glm::vec3 PointLocator::GetNearestPosition(const glm::vec3&) {
    return GetTransform().Position();
}

glm::vec3 LineLocator::EndA() const {
    if (auto* a = pointA.Get()) {
        return a->GetTransform().Position();
    }
    if (auto* b = pointB.Get()) {
        return b->GetTransform().Position();
    }
    return GetTransform().Position();
}

glm::vec3 LineLocator::EndB() const {
    if (auto* b = pointB.Get()) {
        return b->GetTransform().Position();
    }
    // Without pointB both ends coincide, at pointA or at the locator itself.
    return EndA();
}

glm::vec3 LineLocator::GetRandomPosition() {
    const glm::vec3 a = EndA();
    const glm::vec3 b = EndB();
    // A line reduced to a point returns without drawing from the World's random source.
    if (a == b) {
        return a;
    }
    // A draw of 0.25 between 0 and 8 on an axis gives 2.
    return glm::mix(a, b, GetWorld().GetRandom().Value());
}

glm::vec3 LineLocator::GetNearestPosition(const glm::vec3& position) {
    return VectorMath::GetNearestPointOnLine(EndA(), EndB(), position);
}

void LineLocator::Describe(Engine::Content::TypeDescription<LineLocator>& d) {
    d.Field("pointA", &LineLocator::pointA).Required();
    d.Field("pointB", &LineLocator::pointB).Required();
    d.Field("color", &LineLocator::color);
}

} // namespace Larkspur
