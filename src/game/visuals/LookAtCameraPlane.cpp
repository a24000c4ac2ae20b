/*
 * Copies a camera's orientation onto its object late in each frame, finding the camera by tag when
 * the reference resolves to nothing.
 */
#include "game/visuals/LookAtCameraPlane.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Larkspur::Visuals {

void LookAtCameraPlane::Describe(Engine::Content::TypeDescription<LookAtCameraPlane>& d) {
    d.Field("CameraTag", &LookAtCameraPlane::CameraTag);
    d.Field("camera", &LookAtCameraPlane::camera);
}

void LookAtCameraPlane::LateUpdate() {
    if (!camera.Get()) {
        const Engine::SceneObject* tagged = GetWorld().FindWithTag(CameraTag);
        // A tagged object without a camera gives null, so the search runs again next time.
        camera = Engine::Ref<Engine::Camera>(tagged ? tagged->GetComponent<Engine::Camera>() : nullptr);
        if (!camera.Get()) {
            return;
        }
    }
    const Engine::Transform& view = camera.Get()->GetTransform();
    Engine::Transform& transform = GetTransform();
    // LookAt wants a point, so the camera's forward is added to the object's own position.
    transform.LookAt(transform.Position() + view.Forward(), view.Up());
}

} // namespace Larkspur::Visuals
