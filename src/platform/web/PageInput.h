// PageInput: the page's pointer and key events, as the browser reports them, into the World's
// InputSystem. The page gives positions in CSS pixels from the canvas's top-left corner, y down;
// the engine wants drawable pixels from the bottom-left corner, y up, so every position is scaled by
// the canvas's pixels per CSS pixel and flipped. Touch identifiers (any number the browser picks)
// become small finger ids from 0, each reused once its finger lifts. Mouse buttons follow the DOM's
// numbering (0 left, 1 middle, 2 right, 3 back, 4 forward) into the engine's (left, right, middle,
// then the side buttons). Wheel deltas come in the DOM's sense (positive scrolls down, in pixels,
// lines or pages) and go out in notches, positive away from the player, as a desktop wheel's.
//
// A page is played with a finger or with a mouse, and the game reads one or the other (touches on a
// phone, the mouse elsewhere): a finger put down makes the page a phone's, a mouse button pressed a
// desktop's, each only while nothing of the other kind is held.
//
// Keys are named by the DOM's `code` (the key's place, whatever the layout prints on it): Escape,
// L, 1 to 4 (main row and keypad) and Space go to the engine (the page's loop shows the section of
// a number key, as the desktop's window does); Home and End and the held scroll keys (the left and
// right arrows, A and D) are kept for the page's loop to take.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>

namespace Engine {
class InputSystem;
}

namespace Larkspur::Platform::Web {

// DOM_DELTA_PIXEL, DOM_DELTA_LINE and DOM_DELTA_PAGE.
enum class WheelUnit { Pixel = 0, Line = 1, Page = 2 };

// The window keys pressed since the last TakeKeys, and the scroll keys held now.
struct PageKeys {
    bool home = false;
    bool end = false;
    // -1 for Left or A held, +1 for Right or D, 0 for neither or both.
    int scroll = 0;
};

class PageInput {
public:
    static constexpr int FingerSlots = 10;
    // How far one wheel notch scrolls, as browsers report it.
    static constexpr float PixelsPerNotch = 100.0f;
    static constexpr float LinesPerNotch = 3.0f;

    // touchFirst: whether the page starts as a phone's (its main pointer is a finger).
    PageInput(Engine::InputSystem& input, bool touchFirst);

    // The canvas's box in CSS pixels and its drawing buffer in pixels; tells the engine the size.
    void SetCanvas(glm::vec2 cssSize, glm::ivec2 pixels);

    void MouseMove(glm::vec2 css);
    // Moves to css first, so the press happens where it was seen.
    void MouseButton(int domButton, bool down, glm::vec2 css);
    void Wheel(glm::vec2 delta, WheelUnit unit);

    // False when the finger was not taken in (all slots in use, or never seen going down).
    bool TouchStart(long identifier, glm::vec2 css);
    bool TouchMove(long identifier, glm::vec2 css);
    bool TouchEnd(long identifier, glm::vec2 css);
    bool TouchCancel(long identifier);

    // Whether the key is one of the game's (the page then keeps the browser from acting on it).
    // A key held down repeats in the browser; only its first press counts.
    bool KeyDown(std::string_view code, bool repeat);
    bool KeyUp(std::string_view code);
    // The page lost the keyboard: every held key is let go.
    void ReleaseKeys();
    PageKeys TakeKeys();

    // The engine's pixel position of a CSS position on the canvas.
    glm::vec2 ToPixels(glm::vec2 css) const;

private:
    int Slot(long identifier, bool claim);
    // The flag of a scroll key, or null for any other key.
    bool* HeldKey(std::string_view code);

    Engine::InputSystem& input_;
    glm::vec2 cssSize_{1};
    glm::vec2 pixels_{1};
    std::array<long, FingerSlots> fingers_{};
    std::array<bool, FingerSlots> fingerUsed_{};
    unsigned mouseButtonsHeld_ = 0;
    bool home_ = false;
    bool end_ = false;
    bool left_ = false;
    bool right_ = false;
    bool keyA_ = false;
    bool keyD_ = false;
};

} // namespace Larkspur::Platform::Web
