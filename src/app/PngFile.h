// PNG files of RGBA pixels (top row first), for screenshots and reference images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Larkspur::App {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
              int height);
// False when the file is missing or not a PNG; the pixels come back as RGBA.
bool ReadPng(const std::filesystem::path& file, std::vector<std::uint8_t>& rgba, int& width, int& height);

} // namespace Larkspur::App
