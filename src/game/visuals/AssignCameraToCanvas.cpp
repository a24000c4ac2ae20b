/*
 * On Awake, looks up the object tagged cameraTag and points the canvas beside this component at
 * its UiCamera; a missing canvas only logs a warning.
 */
#include "game/visuals/AssignCameraToCanvas.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"

namespace Larkspur::Visuals {

void AssignCameraToCanvas::Describe(Engine::Content::TypeDescription<AssignCameraToCanvas>& d) {
    d.Field("cameraTag", &AssignCameraToCanvas::cameraTag);
}

void AssignCameraToCanvas::Awake() {
    auto* canvas = GetComponent<Engine::UI::Canvas>();
    if (canvas == nullptr) {
        Engine::LogWarning("AssignCameraToCanvas on " + GetSceneObject().Name() + " has no canvas.", this);
        return;
    }
    const Engine::SceneObject* tagged = GetWorld().FindWithTag(cameraTag);
    // Assigned in every case: a missing object or one without a UiCamera replaces the canvas's
    // previous camera with an empty reference.
    canvas->worldCamera =
        Engine::Ref<Engine::UI::UiCamera>(tagged ? tagged->GetComponent<Engine::UI::UiCamera>() : nullptr);
}

} // namespace Larkspur::Visuals
