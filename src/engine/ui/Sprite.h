// Sprite: a region of a texture drawn by an Image, with an optional nine-slice border (pixels of
// the region kept unscaled at the left, bottom, right and top when the image is sliced).
#pragma once

#include "engine/ui/UiTexture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace Engine::UI {

struct Sprite {
    std::string name;
    std::shared_ptr<UiTexture> texture;
    // Texture coordinates, (0, 0) at the top-left.
    glm::vec2 uvMin{0, 0};
    glm::vec2 uvMax{1, 1};
    // Size of the region in pixels.
    glm::vec2 size{0, 0};
    // left, bottom, right, top, in pixels.
    glm::vec4 border{0, 0, 0, 0};
};

} // namespace Engine::UI
