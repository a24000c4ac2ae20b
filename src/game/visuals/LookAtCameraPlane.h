// LookAtCameraPlane: keeps its object parallel to a camera's image plane (a world canvas, a sign
// that must read flat on screen). After every frame's updates it turns the object to look along the
// camera's forward axis with the camera's up as its up; it does not point at the camera, so on an
// orthographic view every such plane shows square-on wherever it stands.
//
// The camera is `camera` when authored, else the one on the object tagged CameraTag, looked up
// until one is found and then kept. Without one the object's rotation is left as it is.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class Camera;
}

namespace Larkspur::Visuals {

class LookAtCameraPlane : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<LookAtCameraPlane>& d);

    std::string CameraTag = "UICamera";
    Engine::Ref<Engine::Camera> camera;

protected:
    void LateUpdate() override;
};

} // namespace Larkspur::Visuals
