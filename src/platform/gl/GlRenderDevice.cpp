/*
 * Turns a draw list into instanced GL calls in a fixed order: opaque meshes, shadow blobs,
 * transparent meshes. Submit sets the state and the uniforms, then PlaceInstances groups the
 * batches into draws_ and uploads all their instances. DrawInstances runs over those draws twice,
 * once per kind, and relies on draw d using slot d in both steps. Slots, their capacities and the
 * mesh buffers outlive the frame, so a frame of the same shape sets no attribute pointers again.
 */
#include "platform/gl/GlRenderDevice.h"

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "platform/gl/GlPrograms.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <bit>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace Larkspur::Platform::Gl {
namespace {

// Locations 2 to 5 are the four columns of the model matrix, since a mat4 attribute takes four
// locations. These numbers are repeated in BindSlot and PlaceInstances and must change together.
constexpr const char* MeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec2 aShading;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
flat out vec2 vShading;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    vShading = aShading;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* MeshFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec4 vColor;
// How much of the light the face takes (0 or 1), and how much it glows by itself.
flat in vec2 vShading;
uniform vec3 uViewDirection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
out vec4 fragColor;
void main() {
    // One normal per face, from how the world position changes across the screen.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uViewDirection) > 0.0) {
        n = -n;
    }
    vec3 base = vColor.rgb;
    float direct = max(dot(n, uLightDirection), 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + uLightColor * direct);
    vec3 color = mix(base, lit, vShading.x) + base * vShading.y;
    fragColor = vec4(color, vColor.a);
}
)";

// The corner, from -1 to 1, is scaled by the blob's w and laid out in the xz plane. The lift of
// 0.02 keeps the quad off a surface at the blob's own height, where the two would compete in the
// depth test. The unscaled corner goes on as vOffset, so the fade does not depend on the size.
constexpr const char* ShadowVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
layout(location = 2) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vOffset;
out float vStrength;
void main() {
    vOffset = aCorner;
    vStrength = aStrength;
    vec3 world = vec3(aBlob.x + aCorner.x * aBlob.w, aBlob.y + 0.02, aBlob.z + aCorner.y * aBlob.w);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The distance is 0 at the centre and 1 at the middle of an edge. Up to 0.35 the alpha is the full
// 0.32 times the strength; halfway down the fade, at 0.675, it is 0.16 times the strength; from 1
// on it is 0, so the quad's corners add nothing.
constexpr const char* ShadowFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vOffset;
in float vStrength;
out vec4 fragColor;
void main() {
    float d = length(vOffset);
    float a = (1.0 - smoothstep(0.35, 1.0, d)) * vStrength * 0.32;
    fragColor = vec4(0.25, 0.16, 0.14, a);
}
)";

// Replaces a streamed buffer's contents with new storage of their size (orphaning the old, so the
// driver never has to copy or wait for a buffer the previous frame still reads), in one call.
void Stream(GLuint buffer, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The buffer keeps its name when its storage is replaced, so vertex arrays that point into it
    // stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), bytes > 0 ? data : nullptr, GL_STREAM_DRAW);
}

} // namespace

// Leaves valid_ false on every early way out. The shadow program is not tried after the mesh
// program fails, so error_ keeps the first reason.
GlRenderDevice::GlRenderDevice() {
    meshProgram_ = LinkProgram(MeshVertexShader, MeshFragmentShader, "", error_);
    shadowProgram_ = meshProgram_ ? LinkProgram(ShadowVertexShader, ShadowFragmentShader, "", error_) : 0;
    if (!meshProgram_ || !shadowProgram_) {
        return;
    }
    uViewProjection_ = glGetUniformLocation(meshProgram_, "uViewProjection");
    uViewDirection_ = glGetUniformLocation(meshProgram_, "uViewDirection");
    uLightDirection_ = glGetUniformLocation(meshProgram_, "uLightDirection");
    uLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    uSkyColor_ = glGetUniformLocation(meshProgram_, "uSkyColor");
    uGroundColor_ = glGetUniformLocation(meshProgram_, "uGroundColor");
    uShadowViewProjection_ = glGetUniformLocation(shadowProgram_, "uViewProjection");

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &shadowBuffer_);
    glGenBuffers(1, &shadowQuad_);
    glGenVertexArrays(1, &shadowArray_);
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindVertexArray(shadowArray_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the quad must be
    // bound for attribute 0 and the blob buffer for attributes 1 and 2.
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    glEnableVertexAttribArray(1);
    // Four floats are read from center onwards, so the float after center's three in ShadowBlob
    // arrives as w, the size in the shader. Reordering that struct's fields would break this.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Engine::ShadowBlob),
                          Offset(offsetof(Engine::ShadowBlob, center)));
    // A divisor of 1 moves the attribute on once per blob instead of once per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Engine::ShadowBlob),
                          Offset(offsetof(Engine::ShadowBlob, strength)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    valid_ = glGetError() == GL_NO_ERROR;
    if (!valid_) {
        error_ = "setting up the buffers failed";
    }
}

// Needs the context still current. After a constructor that gave up early the names are 0, which
// GL's delete calls ignore.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [serial, buffers] : meshes_) {
        glDeleteBuffers(1, &buffers.vertexBuffer);
    }
    glDeleteVertexArrays(1, &shadowArray_);
    glDeleteBuffers(1, &shadowQuad_);
    glDeleteBuffers(1, &shadowBuffer_);
    for (const BatchSlot& slot : slots_) {
        glDeleteVertexArrays(1, &slot.vertexArray);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(shadowProgram_);
}

std::string GlRenderDevice::RendererName() const {
    // glGetString gives null on an error, and a std::string must not be built from null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

// Keyed by the mesh's serial, not its address. Vertices are uploaded once, so a change to a mesh
// under the same serial is not picked up. The returned reference survives later insertions, as an
// unordered_map does not move its elements when it grows.
const GlRenderDevice::MeshBuffers& GlRenderDevice::Buffers(const Engine::Mesh& mesh) {
    auto it = meshes_.find(mesh.Serial());
    if (it != meshes_.end()) {
        return it->second;
    }
    MeshBuffers buffers;
    const auto& vertices = mesh.Vertices();
    buffers.vertexCount = static_cast<int>(vertices.size());
    glGenBuffers(1, &buffers.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Engine::MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    return meshes_.emplace(mesh.Serial(), buffers).first->second;
}

void GlRenderDevice::PlaceInstances(const Engine::DrawList& list) {
    // The draws: runs of batches of one mesh, opaque and transparent ones apart.
    draws_.clear();
    for (std::size_t i = 0; i < list.batches.size(); ++i) {
        const Engine::DrawBatch& batch = list.batches[i];
        const bool transparent = i >= list.opaqueBatchCount;
        // Only neighbours are joined, which keeps the list's order. Batches of meshes A, A, B, B
        // with an opaque count of 3 give three draws: A over [0, 2), B over [2, 3) and a
        // transparent B over [3, 4). A, B, A would also give three.
        if (draws_.empty() || draws_.back().mesh != batch.mesh || draws_.back().transparent != transparent) {
            draws_.push_back({batch.mesh, transparent, i, i, 0});
        }
        draws_.back().endBatch = i + 1;
        draws_.back().instanceCount += batch.instanceCount;
    }
    // Slots are only ever added. A new one has no capacity, so the first draw with instances in it
    // forces a new layout below.
    while (slots_.size() < draws_.size()) {
        BatchSlot slot;
        glGenVertexArrays(1, &slot.vertexArray);
        glBindVertexArray(slot.vertexArray);
        for (GLuint attribute = 0; attribute <= 7; ++attribute) {
            glEnableVertexAttribArray(attribute);
            // Attributes 0 and 1 advance per vertex; 2 to 7 hold for a whole instance.
            if (attribute >= 2) {
                glVertexAttribDivisor(attribute, 1);
            }
        }
        slots_.push_back(slot);
    }
    bool fits = true;
    for (std::size_t i = 0; i < draws_.size() && fits; ++i) {
        fits = draws_[i].instanceCount <= slots_[i].capacity;
    }
    if (!fits) {
        // Laid out anew; a slot that outgrew its room gets room for what it needs now, rounded up
        // to a power of two, so that a crowd growing by a customer at a time does not move the
        // places every frame.
        std::uint32_t first = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            BatchSlot& slot = slots_[i];
            // A slot without a draw this frame needs nothing but keeps its capacity, so a draw
            // that comes back finds its room. For 3 and 5 instances in new slots the capacities
            // are 4 and 8, the places start at 0 and 4, and instances_ holds 12.
            const std::uint32_t needed = i < draws_.size() ? draws_[i].instanceCount : 0;
            if (needed > slot.capacity) {
                slot.capacity = std::max<std::uint32_t>(std::bit_ceil(needed), MinimumSlotCapacity);
            }
            slot.first = first;
            first += slot.capacity;
        }
        instances_.resize(first);
    }
    std::size_t used = 0;
    for (std::size_t d = 0; d < draws_.size(); ++d) {
        GpuInstance* out = instances_.data() + slots_[d].first;
        for (std::size_t i = draws_[d].beginBatch; i < draws_[d].endBatch; ++i) {
            const Engine::DrawBatch& batch = list.batches[i];
            const Engine::Material& material = *batch.material;
            // The material's alpha is multiplied by the tint's like the other channels, so an
            // instance can fade on its own.
            const glm::vec4 color(material.color, material.alpha);
            const glm::vec2 shading(material.lit ? 1.0f : 0.0f, material.emission);
            for (std::uint32_t k = 0; k < batch.instanceCount; ++k) {
                const Engine::DrawInstance& instance = list.instances[batch.firstInstance + k];
                *out++ = {instance.model, color * instance.tint, shading};
            }
        }
        // The upload ends at the last instance in use, not at the last slot's capacity. With
        // places at 0 and 4 and draws of 3 and 5 instances, 9 are sent; the unused one between the
        // draws goes along but is never read.
        used = std::max<std::size_t>(used, slots_[d].first + draws_[d].instanceCount);
    }
    Stream(instanceBuffer_, instances_.data(), used * sizeof(GpuInstance));
}

// Leaves the slot's vertex array bound, ready for the draw call. The two checks are independent: a
// moved place resets only the instance attributes, another mesh only the vertex attributes.
void GlRenderDevice::BindSlot(BatchSlot& slot, const MeshBuffers& mesh) {
    glBindVertexArray(slot.vertexArray);
    // pointedFirst starts at UINT32_MAX, so a new slot is pointed even when its place begins at 0.
    if (slot.pointedFirst != slot.first) {
        // The instance attributes: the model matrix by columns, the colour, the shading.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The place goes into the pointers because OpenGL ES 3.0 has no instanced draw call that
        // takes a first instance.
        const std::size_t base = std::size_t{slot.first} * sizeof(GpuInstance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                  Offset(base + offsetof(GpuInstance, model) + column * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              Offset(base + offsetof(GpuInstance, color)));
        glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              Offset(base + offsetof(GpuInstance, shading)));
        slot.pointedFirst = slot.first;
    }
    // Comparing buffer names is enough, since mesh buffers are not deleted before the device is
    // and so no name is used twice.
    if (slot.meshBuffer != mesh.vertexBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Engine::MeshVertex),
                              Offset(offsetof(Engine::MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Engine::MeshVertex),
                              Offset(offsetof(Engine::MeshVertex, normal)));
        slot.meshBuffer = mesh.vertexBuffer;
    }
}

// Expects the mesh program in use and PlaceInstances done for this frame. An empty draw is skipped
// but still counts in d, so the later draws keep their slots.
void GlRenderDevice::DrawInstances(bool transparent) {
    for (std::size_t d = 0; d < draws_.size(); ++d) {
        const Draw& draw = draws_[d];
        if (draw.transparent != transparent || draw.instanceCount == 0) {
            continue;
        }
        // May upload a mesh and change the array buffer binding; BindSlot binds what it needs
        // itself before it sets pointers.
        const MeshBuffers& buffers = Buffers(*draw.mesh);
        BindSlot(slots_[d], buffers);
        glDrawArraysInstanced(GL_TRIANGLES, 0, buffers.vertexCount, static_cast<GLsizei>(draw.instanceCount));
        ++lastDrawCalls_;
    }
}

void GlRenderDevice::DrawShadows(const Engine::DrawList& list) {
    if (list.shadows.empty()) {
        return;
    }
    // The blobs go up exactly as they lie in the list, so ShadowBlob's memory layout is also the
    // buffer's.
    Stream(shadowBuffer_, list.shadows.data(), list.shadows.size() * sizeof(Engine::ShadowBlob));
    glUseProgram(shadowProgram_);
    const glm::mat4 viewProjection = list.projection * list.view;
    glUniformMatrix4fv(uShadowViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(shadowArray_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.shadows.size()));
    ++lastDrawCalls_;
}

void GlRenderDevice::Submit(const Engine::DrawList& list) {
    lastDrawCalls_ = 0;
    glViewport(0, 0, list.viewport.x, list.viewport.y);
    glClearColor(list.clearColor.x, list.clearColor.y, list.clearColor.z, 1.0f);
    // glClear obeys the depth mask, so writing must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the view matrix mirrors z (see Camera)
    glDisable(GL_BLEND);

    // Column vectors are multiplied from the right, so the view applies first and then the
    // projection.
    const glm::mat4 viewProjection = list.projection * list.view;
    // The direction the camera looks, in world space: the view matrix's third row, mirrored back.
    const glm::vec3 viewDirection =
        glm::normalize(-glm::vec3(list.view[0][2], list.view[1][2], list.view[2][2]));
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(uViewDirection_, 1, glm::value_ptr(viewDirection));
    glUniform3fv(uLightDirection_, 1, glm::value_ptr(list.lightDirection));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(list.lightColor));
    glUniform3fv(uSkyColor_, 1, glm::value_ptr(list.skyColor));
    glUniform3fv(uGroundColor_, 1, glm::value_ptr(list.groundColor));
    // Places the transparent draws too, so the second DrawInstances needs no further upload.
    PlaceInstances(list);
    DrawInstances(false);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but leave none of their own, so
    // they do not hide one another.
    glDepthMask(GL_FALSE);
    DrawShadows(list);
    if (list.opaqueBatchCount < list.batches.size()) {
        // DrawShadows may have switched programs. The mesh program's uniforms are kept with the
        // program and need not be set again.
        glUseProgram(meshProgram_);
        DrawInstances(true);
    }
    // The mask is global state, so it is put back for whatever draws next.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Reads size_, the size from SetDrawableSize, and not the viewport of the last Submit.
bool GlRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = size_.x;
    height = size_.y;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // Rows are packed without padding, which the row length below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL keeps an error until it is asked for, so one left by an earlier call also makes this
    // return false.
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    // GL's rows run bottom to top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps the rows in pairs from the outside in. With a height of 5, rows 0 and 4 and rows 1 and
    // 3 change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        auto* top = rgba.data() + static_cast<std::size_t>(y) * row;
        auto* bottom = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(top, top + row, swap.data());
        std::copy(bottom, bottom + row, top);
        std::copy(swap.data(), swap.data() + row, bottom);
    }
    return true;
}

} // namespace Larkspur::Platform::Gl
