// GlRenderDevice: executes the engine's draw lists with OpenGL ES 3.0 (the same calls and GLSL ES
// 3.00 shaders serve WebGL 2). It needs a current context, made by the window that owns it.
//
// Per frame: clear; the opaque batches, each one instanced call (per-instance model matrix and tint
// streamed into a buffer of the batch's own); the shadow blobs in one instanced call (soft discs, blended, no
// depth writes); the transparent batches, blended, without depth writes. Faces are shaded flat from the
// screen-space derivatives of their world position, so any scale keeps them right. Mesh buffers are
// made the first time a mesh is drawn and kept for the device's life; nothing else allocates once
// the instance buffer has grown to the scene's size.
#pragma once

#include "engine/render/IRenderDevice.h"

#include <cstdint>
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
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        int vertexCount = 0;
    };
    const MeshBuffers& Buffers(const Engine::Mesh& mesh);
    struct InstanceBuffer {
        unsigned buffer = 0;
        std::size_t capacity = 0;
    };
    void BindInstances(std::size_t batch, const Engine::DrawList& list);
    void DrawBatches(const Engine::DrawList& list, std::size_t begin, std::size_t end);
    void DrawShadows(const Engine::DrawList& list);

    bool valid_ = false;
    std::string error_;
    glm::ivec2 size_{1, 1};
    unsigned meshProgram_ = 0;
    unsigned shadowProgram_ = 0;
    std::vector<InstanceBuffer> instanceBuffers_;
    unsigned shadowArray_ = 0;
    unsigned shadowQuad_ = 0;
    unsigned shadowBuffer_ = 0;
    std::size_t shadowCapacity_ = 0;
    std::unordered_map<std::uint64_t, MeshBuffers> meshes_;
    std::uint32_t lastDrawCalls_ = 0;
    // Uniform locations.
    int uViewProjection_ = -1, uViewDirection_ = -1, uColor_ = -1, uAlpha_ = -1, uLit_ = -1, uEmission_ = -1;
    int uLightDirection_ = -1, uLightColor_ = -1, uSkyColor_ = -1, uGroundColor_ = -1;
    int uShadowViewProjection_ = -1;
};

} // namespace Larkspur::Platform::Gl
