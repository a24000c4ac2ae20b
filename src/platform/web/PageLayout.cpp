/*
 * Computes the canvas's box and buffer size from the two arguments alone, keeping no state.
 */
#include "platform/web/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace Larkspur::Platform::Web {

CanvasPlacement PlaceCanvas(glm::vec2 window, float pixelRatio) {
    CanvasPlacement placement;
    const glm::vec2 size = glm::max(window, glm::vec2(1));
    placement.size = size;
    if (size.x > size.y) {
        // A 1600 x 900 window gives round(506.25) = 506 wide, at offset 1094 / 2 = 547.
        placement.size.x = std::min(size.x, std::round(size.y * PortraitAspect));
    }
    placement.offset = {std::floor((size.x - placement.size.x) / 2), 0};
    // Clamp would let a NaN through, so a ratio that is not finite becomes 1 first.
    const float ratio = std::clamp(std::isfinite(pixelRatio) ? pixelRatio : 1.0f, 0.25f, MaxPixelRatio);
    placement.pixels = glm::max(glm::ivec2(glm::round(placement.size * ratio)), glm::ivec2(1));
    return placement;
}

} // namespace Larkspur::Platform::Web
