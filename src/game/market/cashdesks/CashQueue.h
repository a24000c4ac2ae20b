// CashQueue: where a desk's queue stands and how many clients it takes. The served client stands
// at the component's own position; the queue extends backward from there, against the
// transform's forward direction, one slot every distanceBetweenSlots world units.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Larkspur::Market::CashDesks {

class CashQueue : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CashQueue>& d);

    // Clients the desk accepts, the one being served included.
    int queueSlots = 1;
    // Spacing of queue positions, in world units.
    float distanceBetweenSlots = 1;

    int QueueSlots() const { return queueSlots; }
    // Where the served client stands.
    glm::vec3 FirstPosition() const;
    // FirstPosition minus forward × distanceBetweenSlots × slotIndex (any index, even -1).
    glm::vec3 GetPositionForIndexInQueue(int slotIndex) const;
};

} // namespace Larkspur::Market::CashDesks
