// `larkspur content bake-icons`: renders the icons listed in content/ui/icon-sources.json from a
// colour emoji font (Debian's Noto Color Emoji by default) into one atlas, content/ui/icons.png,
// with its index content/ui/icons.json (name, position and size of each icon in pixels). FreeType
// is used here only: the game reads the atlas, never the font.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace Larkspur::App {

inline constexpr const char* kDefaultEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

int BakeIcons(const std::optional<std::filesystem::path>& contentFolder,
              const std::filesystem::path& fontPath, std::ostream& out, std::ostream& err);

} // namespace Larkspur::App
