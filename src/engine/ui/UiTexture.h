// UiTexture: an RGBA8 image that the user interface draws from (the glyph and shape atlas, an icon
// atlas). The pixels live here, on the CPU; a graphics device keeps its own copy and uploads again
// whenever Version() has moved on since its last upload (a grown or newly written atlas).
//
// Pixels are straight (not premultiplied) alpha, rows from the top of the image down, and texture
// coordinates put (0, 0) at the top-left corner.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine::UI {

class UiTexture {
public:
    UiTexture(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::uint8_t* Row(int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
    }
    // Bumped by every change of the pixels or the size.
    std::uint32_t Version() const { return version_; }
    void MarkChanged() { ++version_; }
    // Grows downwards keeping the existing pixels (new rows are transparent).
    void GrowHeight(int height);
    // Replaces the whole image.
    void Assign(int width, int height, std::vector<std::uint8_t> pixels);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
};

} // namespace Engine::UI
