// ITouchInput: pointer events recognised from touches (on a phone) or the mouse (elsewhere).
// Pointer ids are finger ids on a phone and button numbers with a mouse (0 left, 1 right,
// 2 middle). Subscribing returns a handle; disposing it unsubscribes.
#pragma once

#include "game/input/PointerEventDelegates.h"

namespace Orlo::Modules::InputProcessing {

class ITouchInput {
public:
    virtual ~ITouchInput() = default;

    virtual PointerEventDelegates::PointerEventHandler& PointerDown() = 0;
    virtual PointerEventDelegates::PointerEventHandler& PointerUp() = 0;
    virtual PointerEventDelegates::PointerEventHandler& PointerClick() = 0;
    virtual PointerEventDelegates::PointerEventHandler& PointerTap() = 0;
    virtual PointerEventDelegates::PointerHoldEventHandler& PointerHold() = 0;
    virtual PointerEventDelegates::PointerDragEventHandler& PointerDrag() = 0;
    virtual PointerEventDelegates::PointerRotateEventHandler& RotateGesture() = 0;
    virtual PointerEventDelegates::PointerZoomEventHandler& ZoomGesture() = 0;

    // Whether the pointer is over a user-interface element now.
    virtual bool IsOverUi(int pointerId) = 0;
    // Whether the pointer's current press began over a user-interface element; false for an id
    // never seen.
    virtual bool StartedOverUi(int pointerId) const = 0;
};

} // namespace Orlo::Modules::InputProcessing
