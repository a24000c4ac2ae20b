/*
 * Turns a frame's interface draw lists into a short series of indexed triangle draws. The
 * constructor links the program and records the vertex layout; Draw then flattens the lists into
 * the staging vectors, streams those into the two buffers and replays the collected runs, with
 * Bind making each run's texture current first. The texture cache and the GL names live as long as
 * the object, so the same GL context has to be current from construction to destruction.
 */
#include "platform/gl/GlUiRenderer.h"

#include "engine/ui/UiDrawData.h"
#include "engine/ui/UiTexture.h"
#include "platform/gl/GlPrograms.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace Larkspur::Platform::Gl {
namespace {

// Replaces the contents of the streamed buffer bound to target with new storage of their size
// (orphaning the old, so the driver never waits for a frame that still reads it), in one call.
template <class T> void StreamBound(GLenum target, const std::vector<T>& items) {
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)),
                 items.empty() ? nullptr : items.data(), GL_STREAM_DRAW);
}

} // namespace

GlUiRenderer::GlUiRenderer() {
    // On failure the remaining GL names stay 0 and valid_ stays false, so Draw does nothing and
    // the destructor's deletes are ignored by GL.
    program_ = LinkColoredTextureProgram("interface ", error_);
    if (!program_) {
        return;
    }
    uTransforms_ = glGetUniformLocation(program_, "uTransforms");
    uTexture_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array remembers this binding, so Draw gets the index buffer just by binding
    // vertexArray_. It doesn't remember GL_ARRAY_BUFFER itself, which Draw therefore binds again
    // before uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, sizeof(Vertex), Offset(offsetof(Vertex, transform)));
    // The vertex array is released first: unbinding the index buffer while it was still bound
    // would detach that buffer from it.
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

void GlUiRenderer::Bind(const Engine::UI::UiTexture& texture, unsigned& bound) {
    TextureSlot& slot = textures_[&texture];
    if (slot.texture == 0) {
        // No glBindTexture follows here, so the upload below relies on MakeInterfaceTexture
        // leaving the new texture bound.
        slot.texture = MakeInterfaceTexture();
        bound = slot.texture;
    } else if (slot.texture != bound) {
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        bound = slot.texture;
    }
    // The size is compared as well as the version: a new slot is 0 by 0, so a texture whose
    // version is still 0 gets its first upload.
    if (slot.version == texture.Version() && slot.width == texture.Width() &&
        slot.height == texture.Height()) {
        return;
    }
    // Rows top-down go up as they are: texture coordinate (0, 0) is then the image's first row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With an unchanged size the existing storage is refilled; otherwise, as for a new slot,
    // glTexImage2D allocates it afresh.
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
    // Every list's vertices and indices in one upload each, the indices moved on by where their
    // list's vertices begin; the runs of commands that can be drawn together, in drawing order.
    vertices_.clear();
    indices_.clear();
    transforms_.clear();
    runs_.clear();
    constexpr std::size_t GroupSize = ColoredTextureTransforms;
    for (const Engine::UI::UiDrawList& list : lists) {
        // Skipped before a transform is pushed, so an empty list takes no slot in a group.
        if (list.commands.empty() || list.indices.empty()) {
            continue;
        }
        // If GroupSize were 16, a list with 18 transforms before it would get group 1 and slot 2.
        const std::size_t group = transforms_.size() / GroupSize;
        const auto slot = static_cast<std::uint32_t>(transforms_.size() % GroupSize);
        transforms_.push_back(list.worldSpace ? viewProjection * list.canvasToWorld : list.projection);
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (const Engine::UI::UiVertex& vertex : list.vertices) {
            vertices_.push_back({vertex.position, vertex.uv, vertex.color, slot});
        }
        const std::size_t listFirstIndex = indices_.size();
        for (const std::uint32_t index : list.indices) {
            // With 100 vertices already staged, a list's index 3 becomes 103.
            indices_.push_back(base + index);
        }
        for (const Engine::UI::UiDrawCommand& command : list.commands) {
            if (!command.texture || command.indexCount == 0) {
                continue;
            }
            const std::size_t first = listFirstIndex + command.firstIndex;
            if (!runs_.empty()) {
                Run& last = runs_.back();
                // Only the last run may grow, which keeps the drawing order. A run of first 0,
                // count 6 followed by a command at 6 with 6 indices becomes count 12. This works
                // across lists too, since each vertex carries its own slot.
                if (last.texture == command.texture && last.group == group &&
                    last.first + last.count == first) {
                    last.count += command.indexCount;
                    continue;
                }
            }
            runs_.push_back({command.texture, group, first, command.indexCount});
        }
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    StreamBound(GL_ARRAY_BUFFER, vertices_);
    StreamBound(GL_ELEMENT_ARRAY_BUFFER, indices_);
    // Neither start value matches a real texture or group, so the first run sets both, whatever
    // was bound before.
    unsigned bound = 0;
    std::size_t groupSet = SIZE_MAX;
    for (const Run& run : runs_) {
        if (run.group != groupSet) {
            const std::size_t first = run.group * GroupSize;
            // The last group may be part full: 19 transforms in groups of 16 leave 3 for the
            // second.
            const auto count = static_cast<GLsizei>(std::min(GroupSize, transforms_.size() - first));
            glUniformMatrix4fv(uTransforms_, count, GL_FALSE, glm::value_ptr(transforms_[first]));
            groupSet = run.group;
        }
        Bind(*run.texture, bound);
        // With an index buffer bound, the last argument is a byte offset: first 6 gives 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                       Offset(run.first * sizeof(std::uint32_t)));
        ++lastDrawCalls_;
    }
    glBindVertexArray(0);
    // Depth clears obey this mask too, so leaving it off would keep a later glClear from resetting
    // the depth buffer.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Larkspur::Platform::Gl
