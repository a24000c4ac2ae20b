/*
 * Opens the folder a command works in and sets up the process log. Open resolves and creates the
 * folder, clears stale temporaries through the storage and then loads the preferences, so each
 * step finds what the one before it made. A folder that cannot be used and preferences that are
 * unavailable end in UsageError, while a lesser load problem is only logged.
 */
#include "app/AppEnvironment.h"

#include "engine/core/Log.h"
#include "platform/posix/DataFolder.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Larkspur::App {

AppEnvironment AppEnvironment::Open(const std::optional<std::filesystem::path>& dataDir) {
    AppEnvironment environment;
    try {
        environment.dataFolder = Platform::Posix::ResolveDataFolder(dataDir);
        Platform::Posix::EnsureFolder(environment.dataFolder);
    } catch (const std::exception& e) {
        throw UsageError(std::string("cannot use the data folder: ") + e.what());
    }
    environment.storage = std::make_unique<Platform::Posix::FolderFileStorage>(environment.dataFolder);
    // Whatever a crash left half-written: the files it was meant to replace are whole.
    for (const std::string& name : environment.storage->RemoveStaleTemporaries()) {
        Engine::LogInfo("Removed " + name + ", left behind by an interrupted write");
    }
    environment.preferences =
        std::make_unique<Platform::Posix::FilePreferenceStore>(environment.dataFolder / "preferences.json");
    if (environment.preferences->Unavailable()) {
        // It may hold the save's cipher key: starting without it would make a new one.
        throw UsageError(environment.preferences->LoadProblem());
    }
    if (!environment.preferences->LoadProblem().empty()) {
        Engine::LogWarning(environment.preferences->LoadProblem());
    }
    return environment;
}

void ConfigureProcessLog() {
    // spdlog throws when a logger name is registered twice, so a second call has to return before
    // it reaches the registration.
    static bool configured = false;
    if (configured) {
        return;
    }
    configured = true;
    auto logger = spdlog::stderr_color_mt("larkspur");
    logger->set_pattern("[%l] %v");
    spdlog::set_default_logger(logger);
}

} // namespace Larkspur::App
