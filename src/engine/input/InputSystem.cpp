/*
 * Turns device events that arrive between frames into one fixed picture of input per frame. The
 * Post functions only record; Step clears what was true for the last frame alone, then takes the
 * queued events in order and tries them through ApplyTouchEvent or ApplyMouseEvent. An event that
 * would hide an earlier step of the same finger or of the mouse goes to waiting_, which becomes
 * the queue of the next Step. Keys skip the queue and use one flag each.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace Engine {

InputSystem::InputSystem(World&) {}

// The result points into touches_, so it holds only until the next Step erases or adds touches.
const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const Touch& touch : touches_) {
        if (touch.fingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

Touch* InputSystem::FindMutableTouch(int fingerId) {
    return const_cast<Touch*>(FindTouch(fingerId));
}

bool InputSystem::GetMouseButton(int button) const {
    return ValidButton(button) && held_[static_cast<std::size_t>(button)];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return ValidButton(button) && pressed_[static_cast<std::size_t>(button)];
}

bool InputSystem::GetMouseButtonUp(int button) const {
    return ValidButton(button) && released_[static_cast<std::size_t>(button)];
}

void InputSystem::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
}

void InputSystem::PostTouchDown(int fingerId, const glm::vec2& position) {
    pending_.push_back({EventKind::TouchDown, fingerId, position, true});
}

void InputSystem::PostTouchMove(int fingerId, const glm::vec2& position) {
    pending_.push_back({EventKind::TouchMove, fingerId, position, false});
}

void InputSystem::PostTouchUp(int fingerId, const glm::vec2& position) {
    pending_.push_back({EventKind::TouchUp, fingerId, position, false});
}

// A cancel has no position of its own; ApplyTouchEvent leaves the touch where it was last seen.
void InputSystem::PostTouchCancel(int fingerId) {
    pending_.push_back({EventKind::TouchCancel, fingerId, {0, 0}, false});
}

void InputSystem::PostMouseMove(const glm::vec2& position) {
    pending_.push_back({EventKind::MouseMove, 0, position, false});
}

void InputSystem::PostMouseButton(int button, bool down) {
    // Checked here because ApplyMouseEvent uses the id as an array index without a test.
    if (ValidButton(button)) {
        pending_.push_back({EventKind::MouseButton, button, {0, 0}, down});
    }
}

void InputSystem::PostMouseWheel(const glm::vec2& delta) {
    pending_.push_back({EventKind::MouseWheel, 0, delta, false});
}

void InputSystem::RetirePreviousFrame() {
    // Lifted touches must go before the loop below, which would turn them into Stationary ones
    // that never end.
    std::erase_if(touches_, [](const Touch& touch) {
        return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {0, 0};
    }
    // held_ is not cleared with these: it is a state that lasts until the opposite event.
    pressed_.fill(false);
    released_.fill(false);
    mouseScrollDelta_ = {0, 0};
    mouseMovedThisFrame_ = false;
    mouseButtonChangedThisFrame_ = false;
}

bool InputSystem::ApplyTouchEvent(const PendingEvent& event) {
    Touch* touch = FindMutableTouch(event.id);
    switch (event.kind) {
    case EventKind::TouchDown:
        if (touch) {
            // Still down (a repeated press is dropped) or lifted this frame (the new press waits).
            return touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled;
        }
        touches_.push_back(Touch{event.id, event.value, {0, 0}, TouchPhase::Began});
        return true;
    case EventKind::TouchMove:
        if (!touch) {
            return true; // a move of a finger that is not down
        }
        // A finger that began this frame has to stay Began, so its move waits. A move behind a
        // lift waits too and is dropped next frame, when the touch is gone.
        if (touch->phase != TouchPhase::Stationary && touch->phase != TouchPhase::Moved) {
            return false;
        }
        if (event.value != touch->position) {
            // Moves within a frame add up: from x = 10 to 14 and then 11 gives a delta of 4 - 3 =
            // 1.
            touch->deltaPosition += event.value - touch->position;
            touch->position = event.value;
            touch->phase = TouchPhase::Moved;
        }
        return true;
    case EventKind::TouchUp:
    case EventKind::TouchCancel:
        if (!touch) {
            return true;
        }
        // A finger that began or moved in this frame shows that first; the next
        // RetirePreviousFrame makes it Stationary and the lift goes through.
        if (touch->phase != TouchPhase::Stationary) {
            return false;
        }
        if (event.kind == EventKind::TouchUp) {
            // The lift may come at a new position; deltaPosition still stays zero.
            touch->position = event.value;
            touch->phase = TouchPhase::Ended;
        } else {
            touch->phase = TouchPhase::Canceled;
        }
        return true;
    default:
        return true;
    }
}

bool InputSystem::ApplyMouseEvent(const PendingEvent& event) {
    switch (event.kind) {
    case EventKind::MouseMove:
        // Tested before the wait, so a move to the same place neither waits nor holds up button
        // changes.
        if (event.value == mousePosition_) {
            return true;
        }
        if (mouseButtonChangedThisFrame_) {
            return false;
        }
        mousePosition_ = event.value;
        mouseMovedThisFrame_ = true;
        return true;
    case EventKind::MouseButton: {
        const auto button = static_cast<std::size_t>(event.id);
        if (held_[button] == event.down) {
            return true; // no change
        }
        // Move, press, move posted together take three frames, one each. Two different buttons may
        // change in the same frame, but one button's press and release may not.
        if (mouseMovedThisFrame_ || pressed_[button] || released_[button]) {
            return false;
        }
        held_[button] = event.down;
        (event.down ? pressed_ : released_)[button] = true;
        mouseButtonChangedThisFrame_ = true;
        return true;
    }
    case EventKind::MouseWheel:
        mouseScrollDelta_ += event.value;
        return true;
    default:
        return true;
    }
}

void InputSystem::PostKeyDown(Key key) {
    // Count is the size of the array, one past its last index. Several posts of a key before a
    // Step show as one press.
    if (key != Key::Count) {
        pendingKeys_[static_cast<std::size_t>(key)] = true;
    }
}

void InputSystem::Step(World&) {
    RetirePreviousFrame();
    keysDown_ = pendingKeys_;
    pendingKeys_.fill(false);
    waiting_.clear();
    waitingFingers_.clear();
    bool mouseWaits = false;
    for (const PendingEvent& event : pending_) {
        const bool isTouch = event.kind == EventKind::TouchDown || event.kind == EventKind::TouchMove ||
                             event.kind == EventKind::TouchUp || event.kind == EventKind::TouchCancel;
        if (isTouch) {
            // Once one event of a finger waits, its later ones are not even tried: a move could
            // otherwise be applied ahead of the lift waiting before it.
            const bool fingerWaits =
                std::find(waitingFingers_.begin(), waitingFingers_.end(), event.id) != waitingFingers_.end();
            if (fingerWaits || !ApplyTouchEvent(event)) {
                if (!fingerWaits) {
                    waitingFingers_.push_back(event.id);
                }
                waiting_.push_back(event);
            }
        } else if (event.kind == EventKind::MouseWheel) {
            // Not held up by mouseWaits, and its result needs no look, as a wheel event is always
            // taken.
            ApplyMouseEvent(event);
        } else if (mouseWaits || !ApplyMouseEvent(event)) {
            mouseWaits = true;
            waiting_.push_back(event);
        }
    }
    // Swapping keeps the capacity of both vectors; the events already handled end up in waiting_
    // and are cleared by the next Step.
    pending_.swap(waiting_);
}

} // namespace Engine
