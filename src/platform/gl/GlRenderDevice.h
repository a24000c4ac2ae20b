// GlRenderDevice: executes the engine's draw lists with OpenGL ES 3.0 (the same calls and GLSL ES
// 3.00 shaders serve WebGL 2). It needs a current context, made by the window that owns it.
//
// Per frame: clear; the opaque batches, each one instanced call (per-instance model matrix and tint
// streamed into a buffer of the batch's own); the shadow blobs in one instanced call (soft discs, blended, no
// depth writes); the transparent batches, blended, without depth writes. Faces are shaded flat from the
// screen-space derivatives of their world position, so any scale keeps them right. Mesh buffers are
// made the first time a mesh is drawn and kept for the device's life.
//
// Each batch slot (the batch's index in the frame's list) keeps its vertex array, whose instance
// attributes point into the slot's own buffer once and for all; its mesh's attributes are pointed
// again only when another mesh comes to the slot, and a material's uniforms are set only when they
// differ from those already set. In a browser every GL call is a call out of WebAssembly into
// WebGL's checks, so a batch costs four calls (bind, buffer, upload, draw) where it cost fourteen.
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
    // A batch slot: its vertex array, its instance buffer, and the mesh its vertex array reads.
    struct BatchSlot {
        unsigned vertexArray = 0;
        unsigned instanceBuffer = 0;
        unsigned meshBuffer = 0;
    };
    const BatchSlot& BindSlot(std::size_t batch, const MeshBuffers& mesh);
    void DrawBatches(const Engine::DrawList& list, std::size_t begin, std::size_t end);
    void DrawShadows(const Engine::DrawList& list);
    // The material uniforms last set on the mesh program.
    struct MaterialUniforms {
        glm::vec3 color{-1.0f};
        float alpha = -1.0f;
        float lit = -1.0f;
        float emission = -1.0f;
    };
    void SetMaterial(const MaterialUniforms& material);

    bool valid_ = false;
    std::string error_;
    glm::ivec2 size_{1, 1};
    unsigned meshProgram_ = 0;
    unsigned shadowProgram_ = 0;
    std::vector<BatchSlot> slots_;
    MaterialUniforms material_;
    unsigned shadowArray_ = 0;
    unsigned shadowQuad_ = 0;
    unsigned shadowBuffer_ = 0;
    std::unordered_map<std::uint64_t, MeshBuffers> meshes_;
    std::uint32_t lastDrawCalls_ = 0;
    // Uniform locations.
    int uViewProjection_ = -1, uViewDirection_ = -1, uColor_ = -1, uAlpha_ = -1, uLit_ = -1, uEmission_ = -1;
    int uLightDirection_ = -1, uLightColor_ = -1, uSkyColor_ = -1, uGroundColor_ = -1;
    int uShadowViewProjection_ = -1;
};

} // namespace Larkspur::Platform::Gl
