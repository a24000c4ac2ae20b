/*
 * Draws ImGui's draw data with OpenGL ES 3. The constructor makes the program, one vertex array
 * with its two buffers, and the font texture, whose GL name it gives to ImGui; the draw commands
 * bring that name back to Render. Render saves the GL state it is about to change, uploads each
 * draw list in turn and draws its commands, each within its own clip rectangle. Construction,
 * drawing and destruction all need the GL context current, and construction and drawing an ImGui
 * context too.
 */
#include "app/devpanel/ImGuiGlRenderer.h"

#include "platform/gl/GlPrograms.h"

#include <GLES3/gl3.h>
#include <cstddef>
#include <cstdint>
#include <imgui.h>

namespace Larkspur::App::DevPanel {
namespace {

// The id carries the GL name itself, not an address; the constructor packs it through uintptr_t
// and this unpacks it.
GLuint TextureName(ImTextureID id) {
    return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(id));
}

// The GL state a frame of the panel changes, taken before and put back after.
struct SavedState {
    GLint program = 0;
    GLint vertexArray = 0;
    GLint arrayBuffer = 0;
    GLint texture = 0;
    GLint activeTexture = 0;
    GLint viewport[4] = {};
    GLint scissorBox[4] = {};
    GLint blendSrcRgb = 0;
    GLint blendDstRgb = 0;
    GLint blendSrcAlpha = 0;
    GLint blendDstAlpha = 0;
    GLboolean blend = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLboolean cullFace = GL_FALSE;
    GLboolean scissorTest = GL_FALSE;

    // The active unit is read before switching to unit 0, because the texture query answers for
    // the active unit. Unit 0 then stays active for the drawing.
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        // The index buffer binding belongs to the vertex array, so this brings it back too; the
        // array buffer binding does not and needs its own call.
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        // Must come before the active unit is restored: unit 0 is still active here, and after the
        // switch the saved texture would land on another unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        Set(GL_BLEND, blend);
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_CULL_FACE, cullFace);
        Set(GL_SCISSOR_TEST, scissorTest);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    static void Set(GLenum capability, GLboolean on) {
        if (on) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    }
};

} // namespace

// Succeeds only if valid_ ends up true. A failed link returns at once, with the reason in error_
// and no other GL object made.
ImGuiGlRenderer::ImGuiGlRenderer() {
    program_ = Platform::Gl::LinkColoredTextureProgram("developers' panel ", error_);
    if (program_ == 0) {
        return;
    }
    projectionLocation_ = glGetUniformLocation(program_, "uTransforms");
    textureLocation_ = glGetUniformLocation(program_, "uTexture");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    GLint previousArray = 0;
    GLint previousBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Bound while the vertex array is bound, which records it, so Render gets the index buffer
    // back by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    // Each attribute remembers the array buffer bound at this call, so vertexBuffer_ has to be
    // bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Platform::Gl::Offset(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Platform::Gl::Offset(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the colour bytes from 0..255 to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Platform::Gl::Offset(offsetof(ImDrawVert, col)));
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));

    // The font atlas, once.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGuiIO& io = ImGui::GetIO();
    // The pixels belong to ImGui's font atlas and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    fontTexture_ = Platform::Gl::MakeInterfaceTexture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Uploads into whichever texture is bound, so this relies on MakeInterfaceTexture leaving its
    // new texture bound.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
    // GL keeps an error until it is read, so one check at the end covers the calls above.
    valid_ = glGetError() == GL_NO_ERROR;
    if (!valid_) {
        error_ = "developers' panel: the GL objects could not be made";
    }
}

ImGuiGlRenderer::~ImGuiGlRenderer() {
    if (fontTexture_ != 0) {
        glDeleteTextures(1, &fontTexture_);
    }
    if (indexBuffer_ != 0) {
        glDeleteBuffers(1, &indexBuffer_);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
    }
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

void ImGuiGlRenderer::Render(const ImDrawData& data) {
    const float framebufferWidth = data.DisplaySize.x * data.FramebufferScale.x;
    const float framebufferHeight = data.DisplaySize.y * data.FramebufferScale.y;
    // Returns before any GL state is touched, so a failed renderer, an empty window or a frame
    // without draw lists costs nothing.
    if (!valid_ || framebufferWidth <= 0 || framebufferHeight <= 0 || data.CmdListsCount == 0) {
        return;
    }
    // Its destructor puts the state back when the function ends, so it has to be created before
    // the first change below.
    const SavedState saved;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses GL_ONE for the source so that an opaque framebuffer stays opaque: alpha 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1. With GL_SRC_ALPHA it would drop to 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(framebufferWidth), static_cast<GLsizei>(framebufferHeight));

    // ImGui's points, y down, from DisplayPos to DisplayPos + DisplaySize, onto clip space.
    const float left = data.DisplayPos.x;
    const float right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y;
    const float bottom = data.DisplayPos.y + data.DisplaySize.y;
    // Stored column by column, as GL expects, with the offsets in the last four values. For an 800
    // by 600 display at 0,0, x runs from -1 at 0 to 1 at 800, and y from 1 at 0 to -1 at 600,
    // which turns ImGui's downward y upright.
    const float projection[16] = {
        2.0f / (right - left),
        0,
        0,
        0,
        0,
        2.0f / (top - bottom),
        0,
        0,
        0,
        0,
        -1,
        0,
        (right + left) / (left - right),
        (top + bottom) / (bottom - top),
        0,
        1,
    };
    glUseProgram(program_);
    // Every vertex takes the first transform: the program's transform index, attribute 3, has no
    // array in the panel's vertex layout and reads this value.
    glUniformMatrix4fv(projectionLocation_, 1, GL_FALSE, projection);
    // Unit 0 is the one SavedState made active, so the textures bound below are the ones the
    // shader samples.
    glUniform1i(textureLocation_, 0);
    glVertexAttribI4ui(3, 0, 0, 0, 0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    const ImVec2 clipOffset = data.DisplayPos;
    const ImVec2 clipScale = data.FramebufferScale;
    // ImDrawIdx can be 16 or 32 bits wide depending on how ImGui is configured, and the GL type
    // has to match.
    constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each list replaces the contents of both buffers, so its indices and offsets count from
        // its own start.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback != nullptr) {
                // The reset value is a marker and not a real function, so it must never be called.
                // A callback command has no triangles of its own, hence the continue.
                if (command.UserCallback != ImDrawCallback_ResetRenderState) {
                    command.UserCallback(&list, &command);
                }
                continue;
            }
            // Clip rectangles come in ImGui's points and are turned into framebuffer pixels. At
            // scale 2 with no offset, (10, 20)-(110, 70) becomes (20, 40)-(220, 140); in a
            // framebuffer 1200 high the scissor box then starts at y = 1200 - 140 = 1060 and is
            // 200 by 100.
            const float minX = (command.ClipRect.x - clipOffset.x) * clipScale.x;
            const float minY = (command.ClipRect.y - clipOffset.y) * clipScale.y;
            const float maxX = (command.ClipRect.z - clipOffset.x) * clipScale.x;
            const float maxY = (command.ClipRect.w - clipOffset.y) * clipScale.y;
            // An empty rectangle shows nothing, and GL rejects a negative scissor width or height.
            if (maxX <= minX || maxY <= minY) {
                continue;
            }
            // GL's scissor counts from the bottom-left corner.
            glScissor(static_cast<GLint>(minX), static_cast<GLint>(framebufferHeight - maxY),
                      static_cast<GLsizei>(maxX - minX), static_cast<GLsizei>(maxY - minY));
            glBindTexture(GL_TEXTURE_2D, TextureName(command.GetTexID()));
            // The offset is in bytes while IdxOffset counts indices: with 2-byte indices, 300
            // becomes 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType,
                           Platform::Gl::Offset(command.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
}

} // namespace Larkspur::App::DevPanel
