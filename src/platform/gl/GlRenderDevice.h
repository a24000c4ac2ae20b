// GlRenderDevice: executes the engine's draw lists with OpenGL ES 3.0 (the same calls and GLSL ES
// 3.00 shaders serve WebGL 2). It needs a current context, made by the window that owns it.
//
// Per frame: clear; the opaque batches, one instanced call for each run of batches that share a
// mesh (the material goes with each instance); the shadow blobs in one instanced call (soft discs,
// blended, no depth writes); the transparent batches in the same way, blended, without depth
// writes. Faces are shaded flat from the screen-space derivatives of their world position, so any
// scale keeps them right. Mesh buffers are made the first time a mesh is drawn and kept for the
// device's life.
//
// Every instance of the frame (its model matrix, its colour: the material's times the instance's
// tint, and the material's shading) goes up in one upload into one buffer, in which each draw's slot
// (the draw's index in the frame) has a place of its own with room to spare. A slot's vertex array
// points into its place once; it is pointed again only when the places are laid out anew (a slot
// outgrew its room) or another mesh comes to the slot. In a browser every GL call is a call out of
// WebAssembly into WebGL's checks, so a draw costs two calls (bind, draw).
#pragma once

#include "engine/render/IRenderDevice.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class Mesh;
}

namespace Larkspur::Platform::Gl {

class GlRenderDevice : public Engine::IRenderDevice {
public:
    // Compiles the shaders; on failure Valid() is false and Error() says why.
    GlRenderDevice();
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    bool Valid() const { return valid_; }
    const std::string& Error() const { return error_; }
    // The renderer's name as the driver gives it ("llvmpipe (LLVM 15...)").
    std::string RendererName() const;

    glm::ivec2 DrawableSize() const override { return size_; }
    void SetDrawableSize(glm::ivec2 size) { size_ = size; }
    void Submit(const Engine::DrawList& list) override;

    // The frame last drawn, top row first, RGBA; call before the window swaps its buffers.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    // Totals of the last frame.
    std::uint32_t LastDrawCalls() const { return lastDrawCalls_; }

private:
    struct MeshBuffers {
        unsigned vertexBuffer = 0;
        int vertexCount = 0;
    };
    const MeshBuffers& Buffers(const Engine::Mesh& mesh);
    // One instance as the mesh program reads it.
    struct GpuInstance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec2 shading; // lit (0 or 1), emission
    };
    // The smallest room a slot is given in the instance buffer.
    static constexpr std::uint32_t MinimumSlotCapacity = 4;
    // A draw's slot: its vertex array, its place in the instance buffer (first instance, room), where
    // the vertex array's instance attributes point, and the mesh buffer its vertex attributes read.
    struct BatchSlot {
        unsigned vertexArray = 0;
        std::uint32_t first = 0;
        std::uint32_t capacity = 0;
        std::uint32_t pointedFirst = UINT32_MAX;
        unsigned meshBuffer = 0;
    };
    // One instanced call: the batches [beginBatch, endBatch) of the frame's list, of one mesh.
    struct Draw {
        const Engine::Mesh* mesh;
        bool transparent;
        std::size_t beginBatch;
        std::size_t endBatch;
        std::uint32_t instanceCount;
    };
    // Makes the frame's draws, writes their instances to their slots' places and uploads them.
    void PlaceInstances(const Engine::DrawList& list);
    void BindSlot(BatchSlot& slot, const MeshBuffers& mesh);
    // The opaque or the transparent draws.
    void DrawInstances(bool transparent);
    void DrawShadows(const Engine::DrawList& list);

    bool valid_ = false;
    std::string error_;
    glm::ivec2 size_{1, 1};
    unsigned meshProgram_ = 0;
    unsigned shadowProgram_ = 0;
    std::vector<Draw> draws_;
    std::vector<BatchSlot> slots_;
    std::vector<GpuInstance> instances_;
    unsigned instanceBuffer_ = 0;
    unsigned shadowArray_ = 0;
    unsigned shadowQuad_ = 0;
    unsigned shadowBuffer_ = 0;
    std::unordered_map<std::uint64_t, MeshBuffers> meshes_;
    std::uint32_t lastDrawCalls_ = 0;
    // Uniform locations.
    int uViewProjection_ = -1, uViewDirection_ = -1;
    int uLightDirection_ = -1, uLightColor_ = -1, uSkyColor_ = -1, uGroundColor_ = -1;
    int uShadowViewProjection_ = -1;
};

} // namespace Larkspur::Platform::Gl
