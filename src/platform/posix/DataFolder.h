// Where the game keeps the player's files (saves, preferences, logs).
//
// Resolution order: an explicit override (command line), then the
// LARKSPUR_DATA_DIR environment variable, then the XDG base directory
// ($XDG_DATA_HOME/larkspur), then ~/.local/share/larkspur, which is what XDG
// says to use when XDG_DATA_HOME is unset. A relative or empty XDG_DATA_HOME
// is ignored, as the XDG rules require. Resolving and creating are separate
// so a tool can report the folder without creating it. The folder is
// created owner-only (0700): it holds the player's data.
#pragma once

#include <filesystem>
#include <optional>

namespace Larkspur::Platform::Posix {

// An empty override counts as none. Throws std::runtime_error when no folder
// can be determined (no override, no usable variable and no HOME).
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& overridePath);

// Creates folder and missing parents with mode 0700; fine when it exists, and
// then takes group and other permissions away from folder itself (its parents
// are left as they are). Throws std::runtime_error naming the folder and the reason on failure.
void EnsureFolder(const std::filesystem::path& folder);

} // namespace Larkspur::Platform::Posix
