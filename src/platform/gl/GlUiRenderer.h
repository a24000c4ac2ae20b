// GlUiRenderer: draws the user interface's draw lists (Engine::UI::UiDrawList, one per canvas, back
// to front) over the frame the GlRenderDevice has drawn, with OpenGL ES 3.0 and a GLSL ES 3.00
// shader that WebGL 2 runs too.
//
// One pass per canvas: its vertices and indices streamed into buffers kept from frame to frame,
// then one indexed draw per command, binding the command's texture. Colour is vertex colour times
// the texture sample, blended with straight alpha; no depth test, no culling. Screen canvases use
// their own projection; world canvases their canvas-to-world map under the scene camera's
// view-projection. Textures are uploaded on first use and again whenever their Version() moves on;
// nothing allocates once the buffers have grown to the interface's size.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <unordered_map>

namespace Engine::UI {
struct UiDrawList;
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
    void Bind(const Engine::UI::UiTexture& texture);

    bool valid_ = false;
    std::string error_;
    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    int uTransform_ = -1;
    int uTexture_ = -1;
    std::unordered_map<const Engine::UI::UiTexture*, TextureSlot> textures_;
    std::uint32_t lastDrawCalls_ = 0;
};

} // namespace Larkspur::Platform::Gl
