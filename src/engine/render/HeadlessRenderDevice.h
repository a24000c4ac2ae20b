// HeadlessRenderDevice: a render device that draws nothing and keeps what it was given: the frame
// count, and the last frame's batches (mesh, material, instance count) and totals, so that tests can
// count draw calls and check what would be drawn.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/IRenderDevice.h"

#include <cstdint>
#include <vector>

namespace Engine {

class HeadlessRenderDevice : public IRenderDevice {
public:
    explicit HeadlessRenderDevice(glm::ivec2 size = {1080, 1920}) : size_(size) {}

    glm::ivec2 DrawableSize() const override { return size_; }
    void SetDrawableSize(glm::ivec2 size) { size_ = size; }
    void Submit(const DrawList& list) override;

    std::uint64_t Frames() const { return frames_; }
    // A copy of the last frame submitted.
    const DrawList& LastFrame() const { return last_; }

private:
    glm::ivec2 size_;
    std::uint64_t frames_ = 0;
    DrawList last_;
};

} // namespace Engine
