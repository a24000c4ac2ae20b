// CanvasCamera: keeps the UiCamera on the same object in step with its render Camera (projection
// kind, size, field of view, clip planes), so taps on world-space canvases are judged with the
// picture the player sees, also after the camera is refitted to the window.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}
namespace Engine::UI {
class UiCamera;
}

namespace Larkspur::UI::Elements {

class CanvasCamera : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CanvasCamera>&) {}

    // Copies the render camera's projection into the UiCamera.
    void Sync();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Camera* camera = nullptr;
    Engine::UI::UiCamera* uiCamera = nullptr;
};

} // namespace Larkspur::UI::Elements
