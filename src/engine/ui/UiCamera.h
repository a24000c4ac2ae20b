// UiCamera: the projection of a camera object as the interface needs it, to turn a screen position
// into a ray (taps on world-space canvases and on 3D colliders) and a world point into a screen
// position. The camera looks along its Transform's forward axis (+Z) with its up axis up.
// Orthographic cameras show orthographicSize world units above and below the centre; perspective
// ones fieldOfView degrees from bottom to top.
#pragma once

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class UiCamera : public Component {
public:
    static void Describe(Content::TypeDescription<UiCamera>& d);

    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClip = 0.1f;
    float farClip = 1000;

    // screenPosition in pixels from the bottom-left corner.
    Ray ScreenPointToRay(const glm::vec2& screenPosition, const glm::vec2& screenSize) const;
    // False when the point is behind the camera.
    bool WorldToScreenPoint(const glm::vec3& point, const glm::vec2& screenSize,
                            glm::vec2& screenPosition) const;
};

} // namespace Engine::UI
