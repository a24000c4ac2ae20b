// The interface's shared assets, loaded into a World as the game starts: the default font (the
// rounded Quicksand, DejaVu behind it for every character Quicksand lacks) and the baked icon atlas,
// both from the game's content folder. A scene without a canvas needs neither and loads nothing.
#pragma once

#include <filesystem>
#include <string>

namespace Engine {
class World;
}

namespace Larkspur::UI {

inline constexpr const char* DefaultFontFile = "fonts/Quicksand-Bold.ttf";
inline constexpr const char* FallbackFontFile = "fonts/DejaVuSans.ttf";
inline constexpr const char* IconAtlasFile = "ui/icons.json";

// False, with error saying which file and why, when a font or the atlas cannot be read; what could
// be read is kept (a missing atlas leaves the text readable).
bool LoadInterfaceAssets(Engine::World& world, const std::filesystem::path& contentFolder,
                         std::string& error);

} // namespace Larkspur::UI
