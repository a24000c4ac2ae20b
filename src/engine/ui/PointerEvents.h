// Pointer events of the user interface: what the event system knows of one pointer, and the
// handler interfaces that components implement to receive presses, clicks and drags. A handler is
// found on the hit object or its nearest parent that has an active and enabled component
// implementing the interface; all such components of that object receive the event.
#pragma once

#include "engine/core/Ref.h"
#include "engine/input/IUiRaycaster.h"

#include <glm/glm.hpp>

namespace Engine::UI {

struct PointerEventData {
    // The mouse's left button is -1; a touch is its finger id.
    int pointerId = 0;
    // Screen pixels, y up.
    glm::vec2 position{0, 0};
    // Movement since the previous frame.
    glm::vec2 delta{0, 0};
    glm::vec2 pressPosition{0, 0};
    double clickTime = 0;
    int clickCount = 0;
    // The topmost hit under the pointer this frame, and the one at the press.
    UiRaycastResult pointerCurrentRaycast;
    UiRaycastResult pointerPressRaycast;
    // The object that took the press (a down or click handler), the hit object at the press, and
    // the drag handler of the press.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler may turn the threshold off when the drag may start (a slider follows at once).
    bool useDragThreshold = true;
    bool inUse = false;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace Engine::UI
