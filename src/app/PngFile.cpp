/*
 * Reads and writes RGBA pixels as PNG through the stb headers, whose function bodies the two
 * IMPLEMENTATION defines place in this source, so a second one defining them would clash at link
 * time.
 */
#include "app/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Larkspur::App {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
              int height) {
    // stb is given no buffer length, so the size is checked here: 2 by 2 pixels need 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool ReadPng(const std::filesystem::path& file, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    int channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace Larkspur::App
