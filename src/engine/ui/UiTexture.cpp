/*
 * Keeps the pixel buffer at exactly width * height * 4 bytes through construction, growth and
 * replacement, with each side at least 1.
 */
#include "engine/ui/UiTexture.h"

#include <algorithm>

namespace Engine::UI {

UiTexture::UiTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

void UiTexture::GrowHeight(int height) {
    if (height <= height_) {
        return;
    }
    height_ = height;
    // The width is fixed, so existing rows keep their offsets; the buffer may move, which
    // invalidates earlier Row() pointers.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    ++version_;
}

void UiTexture::Assign(int width, int height, std::vector<std::uint8_t> pixels) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_ = std::move(pixels);
    // Pads a short buffer with zeros and cuts a long one to fit the new size.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    ++version_;
}

} // namespace Engine::UI
