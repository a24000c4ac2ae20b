// PageLayout: where the game's canvas sits in the browser window. The game is laid out for a
// phone held upright, so a window that is taller than wide (a phone, a narrow tab) is filled whole,
// while a wider one shows a full-height column of the reference screen's shape (9:16) in its
// middle, the rest left to the page's background. The canvas's drawing buffer has the size of its
// box in device pixels (the window's pixel ratio, at most MaxPixelRatio), so the picture is sharp
// on high-density screens.
#pragma once

#include <glm/glm.hpp>

namespace Larkspur::Platform::Web {

struct CanvasPlacement {
    // In CSS pixels from the window's top-left corner.
    glm::vec2 offset{0};
    glm::vec2 size{1};
    // The drawing buffer, device pixels; never below 1 x 1.
    glm::ivec2 pixels{1, 1};

    bool operator==(const CanvasPlacement&) const = default;
};

// Width over height of the game's reference screen (1080 x 1920).
constexpr float PortraitAspect = 9.0f / 16.0f;
// A pixel ratio above this draws more pixels than anyone sees, at a cost to every frame.
constexpr float MaxPixelRatio = 3.0f;

// window: the window's inner size in CSS pixels; pixelRatio: device pixels per CSS pixel.
CanvasPlacement PlaceCanvas(glm::vec2 window, float pixelRatio);

} // namespace Larkspur::Platform::Web
