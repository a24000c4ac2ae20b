/*
 * Feeds browser pointer and key reports to the engine's input system, keeping just enough state to
 * pair presses with releases. Positions are converted with the sizes last given to SetCanvas, so
 * that has to run before the first position and after each change of the canvas. A touch start
 * claims a slot, moves look it up, and an end or cancel frees it. The used slots and the mask of
 * held mouse buttons also guard the switch between touch and mouse play. Scroll keys, Home and End
 * stay here as flags until TakeKeys reads them.
 */
#include "platform/web/PageInput.h"

#include "engine/input/InputSystem.h"

#include <algorithm>
#include <optional>

namespace Larkspur::Platform::Web {
namespace {

std::optional<Engine::Key> GameKey(std::string_view code) {
    if (code == "Escape") {
        return Engine::Key::Escape;
    }
    if (code == "KeyL") {
        return Engine::Key::L;
    }
    if (code == "Digit1" || code == "Numpad1") {
        return Engine::Key::Digit1;
    }
    if (code == "Digit2" || code == "Numpad2") {
        return Engine::Key::Digit2;
    }
    if (code == "Digit3" || code == "Numpad3") {
        return Engine::Key::Digit3;
    }
    if (code == "Digit4" || code == "Numpad4") {
        return Engine::Key::Digit4;
    }
    if (code == "Space") {
        return Engine::Key::Space;
    }
    return std::nullopt;
}

} // namespace

PageInput::PageInput(Engine::InputSystem& input, bool touchFirst) : input_(input) {
    input_.SetMobilePlatform(touchFirst);
}

void PageInput::SetCanvas(glm::vec2 cssSize, glm::ivec2 pixels) {
    // At least 1 on each axis, so ToPixels never divides by zero while the canvas has no size.
    cssSize_ = glm::max(cssSize, glm::vec2(1));
    pixels_ = glm::max(glm::vec2(pixels), glm::vec2(1));
    input_.SetScreenSize(static_cast<int>(pixels_.x), static_cast<int>(pixels_.y));
}

glm::vec2 PageInput::ToPixels(glm::vec2 css) const {
    const glm::vec2 scale = pixels_ / cssSize_;
    // With a 400 x 800 box and an 800 x 1600 buffer the scale is 2, so (100, 200) becomes (200,
    // 1600 - 400) = (200, 1200).
    return {css.x * scale.x, pixels_.y - css.y * scale.y};
}

void PageInput::MouseMove(glm::vec2 css) {
    input_.PostMouseMove(ToPixels(css));
}

void PageInput::MouseButton(int domButton, bool down, glm::vec2 css) {
    // The DOM's middle and right are the other way round from the engine's.
    constexpr std::array<int, 5> Buttons{0, 2, 1, 3, 4};
    if (domButton < 0 || domButton >= static_cast<int>(Buttons.size())) {
        return;
    }
    const int button = Buttons[static_cast<std::size_t>(domButton)];
    const bool fingerDown = std::find(fingerUsed_.begin(), fingerUsed_.end(), true) != fingerUsed_.end();
    if (down && !fingerDown) {
        input_.SetMobilePlatform(false);
    }
    // One bit per engine button, so TouchStart can read 0 as none held; a release without its
    // press changes nothing.
    mouseButtonsHeld_ = down ? (mouseButtonsHeld_ | (1u << button)) : (mouseButtonsHeld_ & ~(1u << button));
    input_.PostMouseMove(ToPixels(css));
    input_.PostMouseButton(button, down);
}

void PageInput::Wheel(glm::vec2 delta, WheelUnit unit) {
    float perNotch = 1.0f;
    switch (unit) {
    case WheelUnit::Pixel:
        perNotch = PixelsPerNotch;
        break;
    case WheelUnit::Line:
        perNotch = LinesPerNotch;
        break;
    case WheelUnit::Page:
        break;
    }
    // A pixel delta of 100 or a line delta of 3 downwards gives -1 notch; a page counts as one
    // notch.
    input_.PostMouseWheel(-delta / perNotch);
}

// Looks among the used slots first, then, when claiming, takes the lowest free one: with 0 and 1
// in use, lifting 0 gives the next new finger 0. An entry of fingers_ counts only where
// fingerUsed_ is set, since identifier 0 would match an empty entry.
int PageInput::Slot(long identifier, bool claim) {
    for (int i = 0; i < FingerSlots; ++i) {
        if (fingerUsed_[static_cast<std::size_t>(i)] && fingers_[static_cast<std::size_t>(i)] == identifier) {
            return i;
        }
    }
    if (!claim) {
        return -1;
    }
    for (int i = 0; i < FingerSlots; ++i) {
        if (!fingerUsed_[static_cast<std::size_t>(i)]) {
            fingerUsed_[static_cast<std::size_t>(i)] = true;
            fingers_[static_cast<std::size_t>(i)] = identifier;
            return i;
        }
    }
    return -1;
}

bool PageInput::TouchStart(long identifier, glm::vec2 css) {
    if (Slot(identifier, false) >= 0) {
        return false; // a finger already down does not go down again
    }
    const int slot = Slot(identifier, true);
    if (slot < 0) {
        return false;
    }
    if (mouseButtonsHeld_ == 0) {
        input_.SetMobilePlatform(true);
    }
    input_.PostTouchDown(slot, ToPixels(css));
    return true;
}

bool PageInput::TouchMove(long identifier, glm::vec2 css) {
    const int slot = Slot(identifier, false);
    if (slot < 0) {
        return false;
    }
    input_.PostTouchMove(slot, ToPixels(css));
    return true;
}

bool PageInput::TouchEnd(long identifier, glm::vec2 css) {
    const int slot = Slot(identifier, false);
    if (slot < 0) {
        return false;
    }
    input_.PostTouchUp(slot, ToPixels(css));
    fingerUsed_[static_cast<std::size_t>(slot)] = false;
    return true;
}

bool PageInput::TouchCancel(long identifier) {
    const int slot = Slot(identifier, false);
    if (slot < 0) {
        return false;
    }
    input_.PostTouchCancel(slot);
    fingerUsed_[static_cast<std::size_t>(slot)] = false;
    return true;
}

// Each key has its own flag, so letting go of A while the left arrow is down keeps the scroll
// going.
bool* PageInput::HeldKey(std::string_view code) {
    if (code == "ArrowLeft") {
        return &left_;
    }
    if (code == "KeyA") {
        return &keyA_;
    }
    if (code == "ArrowRight") {
        return &right_;
    }
    if (code == "KeyD") {
        return &keyD_;
    }
    return nullptr;
}

bool PageInput::KeyDown(std::string_view code, bool repeat) {
    if (bool* held = HeldKey(code)) {
        *held = true;
        return true;
    }
    if (code == "Home" || code == "End") {
        // A repeat posts nothing but still returns true, so the page treats it like the first
        // press.
        if (!repeat) {
            (code == "Home" ? home_ : end_) = true;
        }
        return true;
    }
    const std::optional<Engine::Key> key = GameKey(code);
    if (!key) {
        return false;
    }
    if (!repeat) {
        input_.PostKeyDown(*key);
    }
    return true;
}

bool PageInput::KeyUp(std::string_view code) {
    if (bool* held = HeldKey(code)) {
        *held = false;
        return true;
    }
    // No release is posted to the engine; the result only tells whether the key is the game's.
    return code == "Home" || code == "End" || GameKey(code).has_value();
}

// Home and End stay set, being presses still to be taken rather than keys held.
void PageInput::ReleaseKeys() {
    left_ = right_ = keyA_ = keyD_ = false;
}

PageKeys PageInput::TakeKeys() {
    PageKeys keys;
    keys.home = home_;
    keys.end = end_;
    // Left and A together give 0 - 1 = -1; A with the right arrow gives 1 - 1 = 0.
    keys.scroll = ((right_ || keyD_) ? 1 : 0) - ((left_ || keyA_) ? 1 : 0);
    home_ = end_ = false;
    return keys;
}

} // namespace Larkspur::Platform::Web
