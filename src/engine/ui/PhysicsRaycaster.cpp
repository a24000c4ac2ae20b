/*
 * Adds the objects of physics hits under a screen point to a list of pointer hits. The component
 * is registered with the UiSystem while enabled, and Raycast takes its ray from the UiCamera on
 * the same object.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

void PhysicsRaycaster::Describe(Content::TypeDescription<PhysicsRaycaster>& d) {
    d.Field("eventMask", &PhysicsRaycaster::eventMask);
    d.Field("maxDistance", &PhysicsRaycaster::maxDistance);
}

void PhysicsRaycaster::OnEnable() {
    GetWorld().GetSystem<UiSystem>().Register(*this);
}

void PhysicsRaycaster::OnDisable() {
    // FindSystem may give null, in which case there is nothing to unregister from.
    if (UiSystem* system = GetWorld().FindSystem<UiSystem>()) {
        system->Unregister(*this);
    }
}

void PhysicsRaycaster::Raycast(const glm::vec2& screenPosition, const glm::vec2& screenSize,
                               std::vector<UiRaycastResult>& results) const {
    const UiCamera* camera = GetComponent<UiCamera>();
    const PhysicsSystem* physics = GetWorld().FindSystem<PhysicsSystem>();
    if (!camera || !physics || !IsActiveAndEnabled()) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay(screenPosition, screenSize);
    // hits_ is a reused buffer, mutable so that this const method can fill it. Its eight entries
    // bound the hits of one cast, and only the first count of them belong to this call.
    const int count = physics->RaycastNonAlloc(ray, hits_, maxDistance, eventMask, true);
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits_[static_cast<std::size_t>(i)];
        if (hit.collider) {
            results.push_back(
                UiRaycastResult{Ref<SceneObject>(&hit.collider->GetSceneObject()), hit.distance, true});
        }
    }
}

} // namespace Engine::UI
