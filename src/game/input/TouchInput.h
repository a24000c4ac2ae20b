// TouchInput: turns the frame's raw input (Engine::InputSystem) into pointer events. On a phone it
// reads the touches; anywhere else the mouse buttons 0, 1, 2 and the wheel.
//
// Each Update, in this order: records for new finger ids; after focus came back, the previous
// positions are refreshed so no drag spans the time away; presses (PointerDown, then the press is
// recorded); releases (PointerUp, then PointerClick and PointerTap when near enough to the press,
// the tap also quick enough); holds; drags; the two-finger rotate gesture; zoom (two fingers, or
// the wheel); finally every pointer's previous position becomes its current one.
//
// Distances of clicks and taps are authored in pixels of a screen 1080 pixels high and scaled to
// the real screen height. Times are unscaled, so the game's time scale never changes what counts
// as a tap.
#pragma once

#include "engine/input/IUiRaycaster.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "game/input/ITouchInput.h"

#include <unordered_map>
#include <vector>

namespace Engine {
class InputSystem;
namespace Content {
template <class T> class TypeDescription;
}
} // namespace Engine

namespace Orlo::Modules::InputProcessing {

class TouchInput : public Engine::Component, public ITouchInput {
public:
    // What is known of one pointer id.
    class PointerInfo {
    public:
        const glm::vec2& PreviousFramePosition() const { return previousFramePosition; }
        void SetPreviousFramePosition(const glm::vec2& value) { previousFramePosition = value; }
        const glm::vec2& TouchDownPosition() const { return touchDownPosition; }
        void SetTouchDownPosition(const glm::vec2& value) { touchDownPosition = value; }
        // Unscaled seconds since start of the current or last press.
        double TouchDownTime() const { return touchDownTime; }
        void SetTouchDownTime(double value) { touchDownTime = value; }
        bool StartedOverUi() const { return startedOverUi; }
        void SetStartedOverUi(bool value) { startedOverUi = value; }

    private:
        glm::vec2 previousFramePosition{0, 0};
        glm::vec2 touchDownPosition{0, 0};
        double touchDownTime = 0;
        bool startedOverUi = false;
    };

    // Records made in advance, for ids 0 to 19.
    static constexpr int kPreparedPointerCount = 20;
    // The reference screen height of the distance thresholds, in pixels.
    static constexpr float kThresholdReferenceHeight = 1080;

    TouchInput();

    static void Describe(Engine::Content::TypeDescription<TouchInput>& d);

    float clickDistanceThreshold = 10;
    float tapDistanceThreshold = 10;
    float tapTimeThreshold = 0.2f;
    // Layer 5, the user-interface layer.
    Engine::LayerMask uiLayers = Engine::LayerMask(32);

    PointerEventDelegates::PointerEventHandler& PointerDown() override { return pointerDown; }
    PointerEventDelegates::PointerEventHandler& PointerUp() override { return pointerUp; }
    PointerEventDelegates::PointerEventHandler& PointerClick() override { return pointerClick; }
    PointerEventDelegates::PointerEventHandler& PointerTap() override { return pointerTap; }
    PointerEventDelegates::PointerHoldEventHandler& PointerHold() override { return pointerHold; }
    PointerEventDelegates::PointerDragEventHandler& PointerDrag() override { return pointerDrag; }
    PointerEventDelegates::PointerRotateEventHandler& RotateGesture() override { return rotateGesture; }
    PointerEventDelegates::PointerZoomEventHandler& ZoomGesture() override { return zoomGesture; }

    bool IsOverUi(int pointerId) override;
    bool StartedOverUi(int pointerId) const override;

    // The record of a pointer id; null when it has none.
    const PointerInfo* FindPointer(int pointerId) const;

    // Angle of the direction from pos1 to pos2, in degrees from +x towards +y, in [0, 360).
    static float Angle(const glm::vec2& pos1, const glm::vec2& pos2);

protected:
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void UpdateTouches(const Engine::InputSystem& input, double now);
    void UpdateMouse(const Engine::InputSystem& input, double now);
    void Release(const glm::vec2& position, int pointerId, PointerInfo& info, double now, float screenHeight);
    void RefreshPreviousPositions(const Engine::InputSystem& input);
    void TwoFingerGestures(const Engine::InputSystem& input);
    PointerInfo& Pointer(int pointerId);

    std::unordered_map<int, PointerInfo> pointers;
    static constexpr int mousePointerIds[] = {0, 1, 2};
    std::vector<Engine::UiRaycastResult> uiRaycasts;
    float previousAngle = 0;
    float previousZoom = 0;
    bool isReturningFromLostFocus = false;

    PointerEventDelegates::PointerEventHandler pointerDown;
    PointerEventDelegates::PointerEventHandler pointerUp;
    PointerEventDelegates::PointerEventHandler pointerClick;
    PointerEventDelegates::PointerEventHandler pointerTap;
    PointerEventDelegates::PointerHoldEventHandler pointerHold;
    PointerEventDelegates::PointerDragEventHandler pointerDrag;
    PointerEventDelegates::PointerRotateEventHandler rotateGesture;
    PointerEventDelegates::PointerZoomEventHandler zoomGesture;
};

} // namespace Orlo::Modules::InputProcessing
