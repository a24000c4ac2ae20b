#include "platform/posix/DataFolder.h"

#include "platform/posix/FileSystem.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Larkspur::Platform::Posix {
namespace {

constexpr const char* AppFolderName = "larkspur";

// The variable's value, or nullopt when it is unset or empty.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

} // namespace

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& overridePath) {
    if (overridePath && !overridePath->empty()) {
        return *overridePath;
    }
    if (const auto explicitFolder = Variable("LARKSPUR_DATA_DIR")) {
        return *explicitFolder;
    }
    if (const auto xdg = Variable("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / AppFolderName;
    }
    if (const auto home = Variable("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / AppFolderName;
    }
    throw std::runtime_error("cannot find a data folder: pass one explicitly or set LARKSPUR_DATA_DIR, "
                             "XDG_DATA_HOME or HOME");
}

void EnsureFolder(const std::filesystem::path& folder) {
    Files::CreateFolders(folder);
    // An existing folder may have been made open to others (by hand, by an older version).
    Files::RestrictToOwner(folder);
}

} // namespace Larkspur::Platform::Posix
