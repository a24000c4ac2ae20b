// IconAtlas: loads a baked icon atlas (an index JSON naming a PNG beside it, as `larkspur content
// bake-icons` writes them) and registers each icon as a sprite of the UiSystem under its name, so
// images and products name icons ("bread", "star"). PNGs are read with stb_image, which the browser
// build has too.
#pragma once

#include <filesystem>
#include <string>

namespace Engine::UI {

class UiSystem;

// False, with error naming the file and what is wrong, when the index or image cannot be read.
// Without decodePixels (nothing will draw them: a headless game) the image's size is read from its
// header and its texture stays blank.
bool LoadIconAtlas(const std::filesystem::path& indexPath, UiSystem& ui, std::string& error,
                   bool decodePixels = true);

} // namespace Engine::UI
