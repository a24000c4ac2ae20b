// GlUiRenderer: draws the user interface's draw lists (Engine::UI::UiDrawList, one per canvas, back
// to front) over the frame the GlRenderDevice has drawn, with OpenGL ES 3.0 and a GLSL ES 3.00
// shader that WebGL 2 runs too.
//
// The vertices and indices of every canvas are streamed together into buffers kept from frame to
// frame, one upload each; then, canvas by canvas, one indexed draw per command, binding the command's
// texture when it is not the one bound already and setting the transform when it changes (in a
// browser each GL call leaves WebAssembly for WebGL's checks). Colour is vertex colour times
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

    bool valid_ = false;
    std::string error_;
    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::vector<Engine::UI::UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    int uTransform_ = -1;
    int uTexture_ = -1;
    std::unordered_map<const Engine::UI::UiTexture*, TextureSlot> textures_;
    std::uint32_t lastDrawCalls_ = 0;
};

} // namespace Larkspur::Platform::Gl
