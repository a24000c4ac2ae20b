// UiDrawData: what the user interface hands to a graphics device each frame, one UiDrawList per
// canvas in drawing order (back to front). It names no graphics API: a device draws a list in one
// pass with one shader (colour = vertex colour x texture sample, straight-alpha blending, no depth
// test, no culling), binding the texture of each command in turn.
//
// A list's vertices are in canvas units. For a screen canvas, canvasToScreen maps them to screen
// pixels (origin bottom-left, y up) and projection maps them straight to clip space for a screen of
// the list's screenSize. For a world canvas, canvasToWorld maps them into the scene, and the device
// multiplies by its camera's view-projection. Clipping by masks is already cut into the quads, so
// there are no scissor rectangles.
#pragma once

#include "engine/ui/UiColor.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine::UI {

class UiTexture;

struct UiVertex {
    glm::vec2 position;
    // (0, 0) is the top-left corner of the texture.
    glm::vec2 uv;
    Color32 color;
};
static_assert(sizeof(UiVertex) == 20, "UiVertex is tightly packed: 2 + 2 floats and 4 bytes");

// A run of triangles that share a texture: indices [firstIndex, firstIndex + indexCount).
struct UiDrawCommand {
    const UiTexture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiDrawList {
    bool worldSpace = false;
    int sortingOrder = 0;
    glm::ivec2 screenSize{0, 0};
    glm::mat4 canvasToScreen{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 canvasToWorld{1.0f};
    std::vector<UiVertex> vertices;
    // Triangles, six indices per quad (0-1-2, 2-3-0 of its corners).
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    std::size_t QuadCount() const { return indices.size() / 6; }
};

} // namespace Engine::UI
