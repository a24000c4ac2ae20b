#include "platform/gl/GlUiRenderer.h"

#include "engine/ui/UiDrawData.h"
#include "engine/ui/UiTexture.h"
#include "platform/gl/GlPrograms.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace Larkspur::Platform::Gl {
namespace {

// Replaces the contents of the streamed buffer bound to target, growing it (doubling) when
// needed; the old storage is orphaned so the driver never waits for a frame that still reads it.
void StreamBound(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
    }
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace

GlUiRenderer::GlUiRenderer() {
    program_ = LinkColoredTextureProgram("interface ", error_);
    if (!program_) {
        return;
    }
    uTransform_ = glGetUniformLocation(program_, "uTransform");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    using Engine::UI::UiVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    valid_ = glGetError() == GL_NO_ERROR;
    if (!valid_) {
        error_ = "setting up the interface's buffers failed";
    }
}

GlUiRenderer::~GlUiRenderer() {
    for (auto& [texture, slot] : textures_) {
        glDeleteTextures(1, &slot.texture);
    }
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
}

void GlUiRenderer::Bind(const Engine::UI::UiTexture& texture) {
    TextureSlot& slot = textures_[&texture];
    if (slot.texture == 0) {
        slot.texture = MakeInterfaceTexture();
    } else {
        glBindTexture(GL_TEXTURE_2D, slot.texture);
    }
    if (slot.version == texture.Version() && slot.width == texture.Width() &&
        slot.height == texture.Height()) {
        return;
    }
    // Rows top-down go up as they are: texture coordinate (0, 0) is then the image's first row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (slot.width == texture.Width() && slot.height == texture.Height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.Pixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.Pixels().data());
    }
    slot.version = texture.Version();
    slot.width = texture.Width();
    slot.height = texture.Height();
}

void GlUiRenderer::Draw(std::span<const Engine::UI::UiDrawList> lists, glm::ivec2 drawableSize,
                        const glm::mat4& viewProjection) {
    lastDrawCalls_ = 0;
    if (!valid_) {
        return;
    }
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Straight alpha for colour; the frame's own alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    for (const Engine::UI::UiDrawList& list : lists) {
        if (list.commands.empty() || list.indices.empty()) {
            continue;
        }
        const glm::mat4 transform = list.worldSpace ? viewProjection * list.canvasToWorld : list.projection;
        glUniformMatrix4fv(uTransform_, 1, GL_FALSE, glm::value_ptr(transform));
        StreamBound(GL_ARRAY_BUFFER, vertexCapacity_, list.vertices.data(),
                    list.vertices.size() * sizeof(Engine::UI::UiVertex));
        StreamBound(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, list.indices.data(),
                    list.indices.size() * sizeof(std::uint32_t));
        for (const Engine::UI::UiDrawCommand& command : list.commands) {
            if (!command.texture || command.indexCount == 0) {
                continue;
            }
            Bind(*command.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                           Offset(command.firstIndex * sizeof(std::uint32_t)));
            ++lastDrawCalls_;
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Larkspur::Platform::Gl
