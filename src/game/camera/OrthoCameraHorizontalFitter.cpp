/*
 * Recomputes an orthographic camera's size from its pixel dimensions on each update after the
 * component has been enabled.
 */
#include "game/camera/OrthoCameraHorizontalFitter.h"

#include "engine/render/Camera.h"

namespace Larkspur::CameraControl {

void OrthoCameraHorizontalFitter::Describe(Engine::Content::TypeDescription<OrthoCameraHorizontalFitter>& d) {
    d.Field("referenceSize", &OrthoCameraHorizontalFitter::referenceSize);
    d.Field("referenceAspectRatio", &OrthoCameraHorizontalFitter::referenceAspectRatio);
    d.Field("camera", &OrthoCameraHorizontalFitter::camera);
}

void OrthoCameraHorizontalFitter::OnEnable() {
    if (!camera.Get()) {
        // An authored camera wins; the one on the same object is only looked up when none is set.
        camera = Engine::Ref<Engine::Camera>(GetComponent<Engine::Camera>());
    }
    dirty_ = true;
}

void OrthoCameraHorizontalFitter::Update() {
    Engine::Camera* target = camera.Get();
    if (!dirty_ || !target) {
        return;
    }
    const float width = static_cast<float>(target->PixelWidth());
    const float height = static_cast<float>(target->PixelHeight());
    if (width <= 0.0f || referenceAspectRatio <= 0.0f) {
        return;
    }
    // With the defaults, a 1080 by 2400 screen gives 5 x (2.222 / 1.778) = 6.25, and its half
    // width is 6.25 / 2.222 = 2.81, the same as at 1080 by 1920.
    target->orthographicSize = referenceSize * ((height / width) / referenceAspectRatio);
}

} // namespace Larkspur::CameraControl
