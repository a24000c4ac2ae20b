// `larkspur content validate [DIR]` and `larkspur content new-id TYPE`: the authoring tools.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace Larkspur::App {

// Prints every problem as "file: object/path: field: what is wrong"; exit code 1 when any.
int ValidateContent(const std::optional<std::filesystem::path>& folder, std::ostream& out, std::ostream& err);
// Prints a new id for an asset of the type ("UpgradeData_<guid>"); the type must be one with ids.
int NewContentId(const std::string& typeName, std::ostream& out, std::ostream& err);

} // namespace Larkspur::App
