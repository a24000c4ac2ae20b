/*
 * Compares each frame's touches or mouse buttons with a record kept per pointer id and raises
 * events from the result. Update picks the touch or the mouse path; both share the records,
 * Release and the refresh of previous positions. The press writes position, time and interface
 * test into the record, and the later steps of the same pointer read them back.
 */
#include "game/input/TouchInput.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/input/InputSystem.h"

#include <cmath>

namespace Orlo::Modules::InputProcessing {

namespace {

// Brings a turn into (-180, 180], so that crossing the 0/360 seam counts as a small turn: from 350
// to 10 degrees the difference is -340, which becomes 20.
float WrapDegrees(float delta) {
    while (delta > 180.0f) {
        delta -= 360.0f;
    }
    while (delta <= -180.0f) {
        delta += 360.0f;
    }
    return delta;
}

// Lets callers skip work for an event that nobody listens to.
bool Raised(const auto& event) {
    return event.SubscriberCount() > 0;
}

} // namespace

TouchInput::TouchInput() {
    // These records also cover the mouse buttons 0, 1 and 2; finger ids above 19 get theirs when
    // they first appear.
    for (int id = 0; id < kPreparedPointerCount; ++id) {
        pointers.emplace(id, PointerInfo{});
    }
}

void TouchInput::Describe(Engine::Content::TypeDescription<TouchInput>& d) {
    d.Field("clickDistanceThreshold", &TouchInput::clickDistanceThreshold);
    d.Field("tapDistanceThreshold", &TouchInput::tapDistanceThreshold);
    d.Field("tapTimeThreshold", &TouchInput::tapTimeThreshold);
}

// Acos gives only 0 to 180 degrees, so a direction with negative y is taken from 360: for (0, -1)
// acos gives 90 and the result is 270. Coinciding points have no direction and give 0.
float TouchInput::Angle(const glm::vec2& pos1, const glm::vec2& pos2) {
    const glm::vec2 d = pos2 - pos1;
    const float length = glm::length(d);
    if (length <= 0.0f) {
        return 0.0f;
    }
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = glm::clamp(d.x / length, -1.0f, 1.0f);
    const float unsignedAngle = glm::degrees(std::acos(cosine));
    if (d.y < 0.0f) {
        const float angle = 360.0f - unsignedAngle;
        // With a tiny negative y the unsigned angle can round to 0, and 360 must then become 0 to
        // stay inside the half-open range.
        return angle >= 360.0f ? 0.0f : angle;
    }
    return unsignedAngle;
}

TouchInput::PointerInfo& TouchInput::Pointer(int pointerId) {
    // Indexing creates a default record for an unknown id; FindPointer is the lookup that adds
    // nothing.
    return pointers[pointerId];
}

const TouchInput::PointerInfo* TouchInput::FindPointer(int pointerId) const {
    auto found = pointers.find(pointerId);
    return found == pointers.end() ? nullptr : &found->second;
}

bool TouchInput::StartedOverUi(int pointerId) const {
    const PointerInfo* info = FindPointer(pointerId);
    return info != nullptr && info->StartedOverUi();
}

// On a phone the position comes from the touch with this finger id, and a finger that is not among
// the current touches counts as not over the interface. With a mouse the id plays no part, as
// there is one cursor.
bool TouchInput::IsOverUi(int pointerId) {
    const Engine::InputSystem& input = GetWorld().GetSystem<Engine::InputSystem>();
    Engine::IUiRaycaster* raycaster = input.UiRaycaster();
    if (raycaster == nullptr) {
        return false;
    }
    // The list is a member so that its storage can be reused between calls.
    uiRaycasts.clear();
    glm::vec2 position = input.MousePosition();
    if (input.IsMobilePlatform()) {
        const Engine::Touch* match = nullptr;
        for (const Engine::Touch& touch : input.Touches()) {
            if (touch.fingerId == pointerId) {
                match = &touch;
            }
        }
        if (match == nullptr) {
            return false;
        }
        position = match->position;
    }
    raycaster->RaycastAll(position, uiRaycasts);
    for (const Engine::UiRaycastResult& result : uiRaycasts) {
        // A hit counts only if its object still resolves and lies on one of the interface layers;
        // other hits are passed over.
        if (const Engine::SceneObject* object = result.sceneObject.Get()) {
            if (uiLayers.Contains(object->Layer())) {
                return true;
            }
        }
    }
    return false;
}

// Only leaves a note for the next Update, which refreshes the positions and clears the flag.
// Losing focus needs no action.
void TouchInput::OnApplicationFocus(bool focused) {
    if (focused) {
        isReturningFromLostFocus = true;
    }
}

void TouchInput::OnDestroy() {
    // A new event in this class needs its own line here.
    pointerDown.Clear();
    pointerUp.Clear();
    pointerClick.Clear();
    pointerTap.Clear();
    pointerHold.Clear();
    pointerDrag.Clear();
    rotateGesture.Clear();
    zoomGesture.Clear();
}

void TouchInput::Update() {
    const Engine::InputSystem& input = GetWorld().GetSystem<Engine::InputSystem>();
    const double now = GetWorld().GetTime().UnscaledTimeSinceStart();
    if (input.IsMobilePlatform()) {
        UpdateTouches(input, now);
    } else {
        UpdateMouse(input, now);
    }
}

// Click and tap are tested separately, so a short, quick press raises both. The thresholds scale
// with the screen height: 10 authored pixels on a screen 2160 pixels high allow a distance below
// 20.
void TouchInput::Release(const glm::vec2& position, int pointerId, PointerInfo& info, double now,
                         float screenHeight) {
    pointerUp.Raise(position, pointerId);
    const float distance = glm::distance(position, info.TouchDownPosition());
    if (Raised(pointerClick) &&
        distance < clickDistanceThreshold / kThresholdReferenceHeight * screenHeight) {
        pointerClick.Raise(position, pointerId);
    }
    if (Raised(pointerTap) && distance < tapDistanceThreshold / kThresholdReferenceHeight * screenHeight &&
        now - info.TouchDownTime() < static_cast<double>(tapTimeThreshold)) {
        pointerTap.Raise(position, pointerId);
    }
    // Cleared last, so that handlers of the events above can still ask StartedOverUi about this
    // press.
    info.SetStartedOverUi(false);
}

void TouchInput::UpdateTouches(const Engine::InputSystem& input, double now) {
    using Engine::TouchPhase;
    const auto& touches = input.Touches();
    for (const Engine::Touch& touch : touches) {
        if (!pointers.contains(touch.fingerId)) {
            pointers.emplace(touch.fingerId, PointerInfo{});
        }
    }
    if (isReturningFromLostFocus) {
        isReturningFromLostFocus = false;
        RefreshPreviousPositions(input);
    }
    // Handlers may not add touches, so the references stay valid; records exist for every touch.
    for (const Engine::Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            // Raised before the record is written, so inside a handler StartedOverUi does not yet
            // tell of this press; IsOverUi does.
            pointerDown.Raise(touch.position, touch.fingerId);
            PointerInfo& info = Pointer(touch.fingerId);
            info.SetTouchDownPosition(touch.position);
            info.SetTouchDownTime(now);
            info.SetStartedOverUi(IsOverUi(touch.fingerId));
        }
    }
    const auto screenHeight = static_cast<float>(input.ScreenHeight());
    for (const Engine::Touch& touch : touches) {
        if (touch.phase == TouchPhase::Ended) {
            Release(touch.position, touch.fingerId, Pointer(touch.fingerId), now, screenHeight);
        }
    }
    if (Raised(pointerHold)) {
        for (const Engine::Touch& touch : touches) {
            if (touch.phase == TouchPhase::Stationary) {
                // Subtracted as doubles and only then narrowed, so a short hold keeps its
                // precision even late in a long run.
                const auto holdTime = static_cast<float>(now - Pointer(touch.fingerId).TouchDownTime());
                pointerHold.Raise(touch.position, holdTime, touch.fingerId);
            }
        }
    }
    for (const Engine::Touch& touch : touches) {
        if (touch.phase == TouchPhase::Moved) {
            // The frame of the press ended by storing its position, so the first drag starts from
            // there.
            pointerDrag.Raise(Pointer(touch.fingerId).PreviousFramePosition(), touch.position,
                              touch.fingerId);
        }
    }
    TwoFingerGestures(input);
    // Must stay behind the drags, which still need last frame's positions.
    RefreshPreviousPositions(input);
}

// Works only while exactly two fingers touch. A frame in which either of them lands just sets the
// reference angle and distance, so that placing a finger causes no jump.
void TouchInput::TwoFingerGestures(const Engine::InputSystem& input) {
    using Engine::TouchPhase;
    if (input.TouchCount() != 2) {
        return;
    }
    const Engine::Touch& a = input.Touches()[0];
    const Engine::Touch& b = input.Touches()[1];
    const bool began = a.phase == TouchPhase::Began || b.phase == TouchPhase::Began;
    const bool moved = a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved;
    const float angle = Angle(a.position, b.position);
    const float zoom = glm::distance(a.position, b.position);
    if (began) {
        previousAngle = angle;
        previousZoom = zoom;
        return;
    }
    if (!moved) {
        return;
    }
    // The reference follows the fingers, so the deltas of one gesture add up to its whole turn and
    // spread.
    rotateGesture.Raise(WrapDegrees(angle - previousAngle));
    previousAngle = angle;
    // The change in finger distance in screen pixels: spreading from 200 to 260 raises 60.
    zoomGesture.Raise(zoom - previousZoom);
    previousZoom = zoom;
}

// Follows the same steps as the touch path, but the three buttons share one cursor position and
// there is no rotate gesture.
void TouchInput::UpdateMouse(const Engine::InputSystem& input, double now) {
    if (isReturningFromLostFocus) {
        isReturningFromLostFocus = false;
        RefreshPreviousPositions(input);
    }
    const glm::vec2 position = input.MousePosition();
    for (int button : mousePointerIds) {
        if (input.GetMouseButtonDown(button)) {
            pointerDown.Raise(position, button);
            PointerInfo& info = Pointer(button);
            info.SetTouchDownPosition(position);
            info.SetTouchDownTime(now);
            // The id does not matter with a mouse, so 0 serves for every button.
            info.SetStartedOverUi(IsOverUi(0));
        }
    }
    const auto screenHeight = static_cast<float>(input.ScreenHeight());
    for (int button : mousePointerIds) {
        if (input.GetMouseButtonUp(button)) {
            Release(position, button, Pointer(button), now, screenHeight);
        }
    }
    if (Raised(pointerHold)) {
        for (int button : mousePointerIds) {
            if (input.GetMouseButton(button)) {
                // Unlike a touch, which has one phase per frame, a held button raises holds even
                // while the cursor moves, so one frame can bring both a hold and a drag.
                pointerHold.Raise(position, static_cast<float>(now - Pointer(button).TouchDownTime()),
                                  button);
            }
        }
    }
    // Record 0 can speak for all three buttons, because each refresh gives them the same cursor
    // position.
    if (position != Pointer(0).PreviousFramePosition()) {
        for (int button : mousePointerIds) {
            if (input.GetMouseButton(button)) {
                pointerDrag.Raise(Pointer(button).PreviousFramePosition(), position, button);
            }
        }
    }
    const float wheel = input.MouseScrollDelta().y;
    if (wheel != 0.0f) {
        // This is the raw wheel delta, not a pixel distance as with two fingers.
        zoomGesture.Raise(wheel);
    }
    RefreshPreviousPositions(input);
}

// On a phone only fingers present this frame are updated; the record of a lifted finger keeps its
// last position until the id is used again.
void TouchInput::RefreshPreviousPositions(const Engine::InputSystem& input) {
    if (input.IsMobilePlatform()) {
        for (const Engine::Touch& touch : input.Touches()) {
            Pointer(touch.fingerId).SetPreviousFramePosition(touch.position);
        }
        return;
    }
    for (int button : mousePointerIds) {
        Pointer(button).SetPreviousFramePosition(input.MousePosition());
    }
}

} // namespace Orlo::Modules::InputProcessing
