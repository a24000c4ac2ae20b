// IUiRaycaster: what the input layer asks of the user-interface event system: which interface
// objects lie under a screen position. The event system implements it and makes itself the input
// system's current one while it is enabled (InputSystem::SetUiRaycaster); with none set, nothing is
// ever over the interface.
#pragma once

#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class SceneObject;

struct UiRaycastResult {
    Ref<SceneObject> sceneObject;
    // Distance from the camera that sees the object, for ordering; screen-space canvases use 0.
    float distance = 0;
    // A 3D collider's object (a physics ray cast), not an interface element: a press on it that
    // travels the drag threshold is a drag of the view behind, never a click.
    bool worldObject = false;

    // An entry whose object has been destroyed since the cast is not valid.
    bool IsValid() const { return sceneObject.Get() != nullptr; }
};

class IUiRaycaster {
public:
    virtual ~IUiRaycaster() = default;
    // Appends the interface objects at screenPosition (pixels) against all hit testers, nearest
    // first. The caller clears and reuses results, so an implementation must not allocate when it
    // has room.
    virtual void RaycastAll(const glm::vec2& screenPosition, std::vector<UiRaycastResult>& results) = 0;
};

} // namespace Engine
