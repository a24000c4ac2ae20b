// OrthoCameraHorizontalFitter: keeps an orthographic camera's horizontal extent the same on screens
// of any shape. Once enabled it sets the camera's size every frame from the screen's shape, so a
// resized window or a turned phone is followed at once: size = referenceSize x ((height / width) /
// referenceAspectRatio), which keeps the visible half width at referenceSize / referenceAspectRatio.
#pragma once

#include "engine/content/TypeDescription.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

namespace Larkspur::CameraControl {

class OrthoCameraHorizontalFitter : public Engine::Component {
public:
    // Authored.
    float referenceSize = 5.0f;
    // Height divided by width of the reference screen (portrait 16:9).
    float referenceAspectRatio = 1.7777778f;
    // The camera to fit; when empty, the camera on the same object.
    Engine::Ref<Engine::Camera> camera;

    static void Describe(Engine::Content::TypeDescription<OrthoCameraHorizontalFitter>& d);

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool dirty_ = false;
};

} // namespace Larkspur::CameraControl
