// PhysicsRaycaster: lets pointers reach 3D colliders. On a camera object (with a UiCamera), it casts
// the camera's ray at a pointer's screen position into the World's physics and hands the nearest
// hits (on the layers of eventMask) to the event system, after the interface's hits: a tap on a
// customer reaches the click handler on the customer's collider or its parents, while a button
// drawn over the customer takes the tap first.
#pragma once

#include "engine/input/IUiRaycaster.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class PhysicsRaycaster : public Component {
public:
    static void Describe(Content::TypeDescription<PhysicsRaycaster>& d);

    // Layers whose colliders are hit, one bit per layer.
    std::uint32_t eventMask = ~std::uint32_t{0};
    float maxDistance = 1000;

    // Appends the objects of the hit colliders, nearest first.
    void Raycast(const glm::vec2& screenPosition, const glm::vec2& screenSize,
                 std::vector<UiRaycastResult>& results) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr std::size_t kMaxHits = 8;
    mutable std::array<RaycastHit, kMaxHits> hits_{};
};

} // namespace Engine::UI
