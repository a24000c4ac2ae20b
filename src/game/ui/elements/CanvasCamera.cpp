/*
 * Looks both cameras up once in Awake, then copies the projection every frame in LateUpdate.
 */
#include "game/ui/elements/CanvasCamera.h"

#include "engine/render/Camera.h"
#include "engine/ui/UiCamera.h"

namespace Larkspur::UI::Elements {

void CanvasCamera::Awake() {
    camera = GetComponent<Engine::Camera>();
    uiCamera = GetComponent<Engine::UI::UiCamera>();
    if (uiCamera == nullptr) {
        // Content need not author a UiCamera; a missing one is added.
        uiCamera = &GetSceneObject().AddComponent<Engine::UI::UiCamera>();
    }
    // Gives the UiCamera valid values before the first LateUpdate.
    Sync();
}

void CanvasCamera::LateUpdate() {
    Sync();
}

void CanvasCamera::Sync() {
    // Without a render Camera the UiCamera keeps its own settings.
    if (camera == nullptr || uiCamera == nullptr) {
        return;
    }
    uiCamera->orthographic = camera->orthographic;
    uiCamera->orthographicSize = camera->orthographicSize;
    uiCamera->fieldOfView = camera->fieldOfView;
    uiCamera->nearClip = camera->nearClipPlane;
    uiCamera->farClip = camera->farClipPlane;
}

} // namespace Larkspur::UI::Elements
