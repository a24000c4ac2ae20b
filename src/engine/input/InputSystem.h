// InputSystem: the frame's raw input of one World: the touches with their phases and finger ids,
// the mouse buttons, the pointer position and the wheel, whether the platform is a phone, the
// screen size in pixels and whether the application has focus. Reached by
// world.GetSystem<Engine::InputSystem>().
//
// Who fills it: a platform backend (desktop window, browser page) or a test posts device events
// between frames with the Post... functions; the system takes them in at the start of the next
// World::Step (its Input phase, before any Update), so every component of a frame sees the same
// input. With no backend it stays headless: no touches, no buttons, not a phone, a 1080 x 1920
// screen with focus.
//
// Design decisions:
// - Each frame shows at most one step of a finger or a button: a finger that went down and up
//   between two frames is Began in one frame and Ended in the next, never lost; moves after a press
//   wait for the next frame too. For the mouse, moves and button changes never share a frame, so a
//   press or release happens at a position that did not move in its frame. Events that must wait
//   keep their order and the events of that finger (or of the mouse) behind them wait as well.
// - Wheel deltas add up within a frame and never wait.
// - The screen, the phone flag and focus are states, applied at once. Focus is reported here for
//   readers of the state; components hear of a change through World::PostApplicationFocus, which
//   the backend posts as well.
// - Nothing allocates per frame once the event queues have grown to the busiest frame.
#pragma once

#include "engine/World.h"
#include "engine/input/IUiRaycaster.h"
#include "engine/input/Touch.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// The keys the game answers to. A desktop backend maps its key codes onto these.
enum class Key { Escape, L, Digit1, Digit2, Digit3, Digit4, Space, Count };

class InputSystem final : public IWorldSystem {
public:
    // Buttons 0 (left), 1 (right), 2 (middle), 3 and 4 (side buttons).
    static constexpr int kMouseButtonCount = 5;
    // The screen of a headless World: the game's reference screen, portrait.
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;

    explicit InputSystem(World& world);

    SystemPhase Phase() const override { return SystemPhase::Input; }
    // Takes in the events posted since the previous frame.
    void Step(World& world) override;

    // --- This frame's input ---
    // Current touches in the platform's order (the order of their first press).
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Null when no current touch has this finger id.
    const Touch* FindTouch(int fingerId) const;
    // Held now; pressed this frame; released this frame. False for a button outside 0..4.
    // True in the one frame after the key was pressed (a key held down does not repeat).
    bool GetKeyDown(Key key) const { return keysDown_[static_cast<std::size_t>(key)]; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Pixels from the bottom-left corner of the screen, y up.
    const glm::vec2& MousePosition() const { return mousePosition_; }
    // Wheel movement this frame; y > 0 is away from the user.
    const glm::vec2& MouseScrollDelta() const { return mouseScrollDelta_; }

    bool IsMobilePlatform() const { return mobilePlatform_; }
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    bool HasFocus() const { return focused_; }

    // The user-interface event system's hit test; null while there is none.
    IUiRaycaster* UiRaycaster() const { return uiRaycaster_; }
    // The event system sets itself when enabled and clears itself (passing null) when disabled.
    void SetUiRaycaster(IUiRaycaster* raycaster) { uiRaycaster_ = raycaster; }

    // --- Filled by a backend or a test: events that take effect at the next frame ---
    void PostTouchDown(int fingerId, const glm::vec2& position);
    void PostTouchMove(int fingerId, const glm::vec2& position);
    void PostTouchUp(int fingerId, const glm::vec2& position);
    // The system took the finger away (a gesture of the platform, a call): no release.
    void PostTouchCancel(int fingerId);
    void PostKeyDown(Key key);
    void PostMouseMove(const glm::vec2& position);
    void PostMouseButton(int button, bool down);
    void PostMouseWheel(const glm::vec2& delta);

    // States, applied at once. A size below 1 pixel is taken as 1.
    void SetMobilePlatform(bool mobile) { mobilePlatform_ = mobile; }
    void SetScreenSize(int width, int height);
    void SetFocus(bool focused) { focused_ = focused; }

private:
    enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, MouseWheel };
    struct PendingEvent {
        EventKind kind;
        int id; // finger id or mouse button
        glm::vec2 value;
        bool down;
    };

    void RetirePreviousFrame();
    // False when the event must wait for the next frame.
    bool ApplyTouchEvent(const PendingEvent& event);
    bool ApplyMouseEvent(const PendingEvent& event);
    Touch* FindMutableTouch(int fingerId);
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

    std::vector<Touch> touches_;
    std::array<bool, kMouseButtonCount> held_{};
    std::array<bool, kMouseButtonCount> pressed_{};
    std::array<bool, kMouseButtonCount> released_{};
    glm::vec2 mousePosition_{0, 0};
    glm::vec2 mouseScrollDelta_{0, 0};
    bool mouseMovedThisFrame_ = false;
    bool mouseButtonChangedThisFrame_ = false;
    bool mobilePlatform_ = false;
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
    bool focused_ = true;
    IUiRaycaster* uiRaycaster_ = nullptr;

    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> pendingKeys_{};
    std::vector<PendingEvent> pending_;
    std::vector<PendingEvent> waiting_;
    std::vector<int> waitingFingers_;
};

} // namespace Engine
