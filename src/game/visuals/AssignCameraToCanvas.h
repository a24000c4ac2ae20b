// AssignCameraToCanvas: gives the canvas on its object the camera of the object tagged cameraTag,
// when the component is created, so that taps on a world canvas made from a template are judged
// with the scene's camera. Without such an object the canvas is left without a camera.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace Larkspur::Visuals {

class AssignCameraToCanvas : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<AssignCameraToCanvas>& d);

    std::string cameraTag = "UICamera";

protected:
    void Awake() override;
};

} // namespace Larkspur::Visuals
