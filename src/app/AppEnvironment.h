// What every command of the executable needs before it touches the game: the data folder, the file
// storage and the preference store in it, and the process log's format.
#pragma once

#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Larkspur::App {

// A problem the user can fix (a bad argument, an unusable folder); printed without a stack of
// details and turned into a non-zero exit code.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AppEnvironment {
    std::filesystem::path dataFolder;
    std::unique_ptr<Platform::Posix::FolderFileStorage> storage;
    std::unique_ptr<Platform::Posix::FilePreferenceStore> preferences;

    // Resolves and creates the data folder (owner-only), deletes temporary files that interrupted
    // writes left in it, opens the storage and the preferences; throws UsageError, also when the
    // preferences file is there but cannot be read.
    static AppEnvironment Open(const std::optional<std::filesystem::path>& dataDir);
};

// Log lines go to standard error, so that command output on standard output stays clean.
void ConfigureProcessLog();

} // namespace Larkspur::App
