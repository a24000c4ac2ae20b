/*
 * Turns queue indices into world positions, working from the component's current transform on each
 * call, so a moved or rotated queue takes effect at once.
 */
#include "game/market/cashdesks/CashQueue.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/Transform.h"

namespace Larkspur::Market::CashDesks {

glm::vec3 CashQueue::FirstPosition() const {
    return GetTransform().Position();
}

glm::vec3 CashQueue::GetPositionForIndexInQueue(int slotIndex) const {
    const Engine::Transform& transform = GetTransform();
    // With a spacing of 1.5, index 2 lies 3 units behind the first position.
    return transform.Position() -
           transform.Forward() * (distanceBetweenSlots * static_cast<float>(slotIndex));
}

void CashQueue::Describe(Engine::Content::TypeDescription<CashQueue>& d) {
    d.Field("queueSlots", &CashQueue::queueSlots);
    d.Field("distanceBetweenSlots", &CashQueue::distanceBetweenSlots);
}

} // namespace Larkspur::Market::CashDesks
