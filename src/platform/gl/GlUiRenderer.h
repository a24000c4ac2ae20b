// GlUiRenderer: draws the user interface's draw lists (Engine::UI::UiDrawList, one per canvas, back
// to front) over the frame the GlRenderDevice has drawn, with OpenGL ES 3.0 and a GLSL ES 3.00
// shader that WebGL 2 runs too.
//
// The vertices and indices of every canvas are streamed together into buffers kept from frame to
// frame, one upload each, each vertex with the index of its canvas's transform. The transforms are
// set a group of canvases at a time (as many as the program holds), and within a group the commands
// that follow one another with the same texture are one indexed draw, the texture bound when it is
// not the one bound already: a market's dozens of world canvases (bars over shelves and desks) take a
// few calls instead of one or more each (in a browser each GL call leaves WebAssembly for WebGL's
// checks). Colour is vertex colour times
// the texture sample, blended with straight alpha; no depth test, no culling. Screen canvases use
// their own projection; world canvases their canvas-to-world map under the scene camera's
// view-projection. Textures are uploaded on first use and again whenever their Version() moves on;
// nothing allocates once the staging lists have grown to the interface's size.
#pragma once

#include "engine/ui/UiDrawData.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::UI {
class UiTexture;
} // namespace Engine::UI

namespace Larkspur::Platform::Gl {

class GlUiRenderer {
public:
    // Compiles the shader; on failure Valid() is false and Error() says why.
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Valid() const { return valid_; }
    const std::string& Error() const { return error_; }

    // Draws the lists into the current framebuffer of drawableSize pixels; viewProjection is the
    // scene camera's, for world canvases.
    void Draw(std::span<const Engine::UI::UiDrawList> lists, glm::ivec2 drawableSize,
              const glm::mat4& viewProjection);

    // Draw calls of the last Draw.
    std::uint32_t LastDrawCalls() const { return lastDrawCalls_; }

private:
    struct TextureSlot {
        unsigned texture = 0;
        std::uint32_t version = 0;
        int width = 0;
        int height = 0;
    };
    // Binds the texture (bound: the one bound now, updated), uploading it when new or changed.
    void Bind(const Engine::UI::UiTexture& texture, unsigned& bound);

    // A vertex as the program reads it: the list's, and which of its group's transforms it takes.
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        Engine::UI::Color32 color;
        std::uint32_t transform;
    };
    // One draw: indices [first, first + count) with a texture, under a group's transforms.
    struct Run {
        const Engine::UI::UiTexture* texture;
        std::size_t group;
        std::size_t first;
        std::size_t count;
    };

    bool valid_ = false;
    std::string error_;
    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<glm::mat4> transforms_;
    std::vector<Run> runs_;
    int uTransforms_ = -1;
    int uTexture_ = -1;
    std::unordered_map<const Engine::UI::UiTexture*, TextureSlot> textures_;
    std::uint32_t lastDrawCalls_ = 0;
};

} // namespace Larkspur::Platform::Gl
