// `larkspur save dump` and `larkspur save clear`: the save file outside play.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace Larkspur::App {

// Prints the save, deciphered when it is enciphered, as indented JSON. Returns the exit code.
int DumpSave(const std::optional<std::filesystem::path>& dataDir, std::ostream& out, std::ostream& err);
// Wipes the save through a store made for the purpose, outside a running game.
int ClearSave(const std::optional<std::filesystem::path>& dataDir, std::ostream& out);

} // namespace Larkspur::App
