// `larkspur save ...`: the save file outside play: dump, clear, the rotating backups, export and
// import as portable text.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace Larkspur::App {

// Prints the save, deciphered when it is enciphered, as indented JSON. Returns the exit code.
int DumpSave(const std::optional<std::filesystem::path>& dataDir, std::ostream& out, std::ostream& err);
// Wipes the save through a store made for the purpose, outside a running game.
int ClearSave(const std::optional<std::filesystem::path>& dataDir, std::ostream& out);
// Lists the backups, newest first, with their time, money and level.
int ListBackups(const std::optional<std::filesystem::path>& dataDir, std::ostream& out, std::ostream& err);
// Makes the backup called name the save; the current save becomes a backup first.
int RestoreBackup(const std::optional<std::filesystem::path>& dataDir, const std::string& name,
                  std::ostream& out, std::ostream& err);
// Writes the save as one line of portable text to file, or to out when there is none.
int ExportSave(const std::optional<std::filesystem::path>& dataDir,
               const std::optional<std::filesystem::path>& file, std::ostream& out, std::ostream& err);
// Checks the exported text in file whole, then makes it the save; the current save becomes a
// backup first. Damaged or foreign text is refused and the save left as it is.
int ImportSave(const std::optional<std::filesystem::path>& dataDir, const std::filesystem::path& file,
               std::ostream& out, std::ostream& err);

} // namespace Larkspur::App
