// ImGuiGlRenderer: draws Dear ImGui's draw data with OpenGL ES 3.0 (GLSL ES 3.00), into the
// current framebuffer over what the game has drawn. Debian's ImGui ships an OpenGL 3 backend for
// desktop GL only; the game's context is GL ES, so the panel brings this small one of its own.
//
// One program, one vertex array with a vertex and an index buffer streamed every frame, and the
// font atlas uploaded once. Each command is one indexed draw with its clip rectangle as the
// scissor. The GL state it changes (blending, depth test, culling, scissor, viewport, program,
// vertex array, texture) is put back afterwards, so the game's renderers find what they left.
#pragma once

#include <string>

struct ImDrawData;

namespace Larkspur::App::DevPanel {

class ImGuiGlRenderer {
public:
    // Compiles the shader and uploads the current ImGui context's font atlas; on failure Valid()
    // is false and Error() says why.
    ImGuiGlRenderer();
    ~ImGuiGlRenderer();
    ImGuiGlRenderer(const ImGuiGlRenderer&) = delete;
    ImGuiGlRenderer& operator=(const ImGuiGlRenderer&) = delete;

    bool Valid() const { return valid_; }
    const std::string& Error() const { return error_; }

    void Render(const ImDrawData& data);

private:
    bool valid_ = false;
    std::string error_;
    unsigned program_ = 0;
    int projectionLocation_ = -1;
    int textureLocation_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned fontTexture_ = 0;
};

} // namespace Larkspur::App::DevPanel
