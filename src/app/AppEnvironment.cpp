#include "app/AppEnvironment.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Larkspur::App {

AppEnvironment AppEnvironment::Open(const std::optional<std::filesystem::path>& dataDir) {
    AppEnvironment environment;
    try {
        environment.dataFolder = Engine::ResolveDataFolder(dataDir);
        Engine::EnsureFolder(environment.dataFolder);
    } catch (const std::exception& e) {
        throw UsageError(std::string("cannot use the data folder: ") + e.what());
    }
    environment.preferences =
        std::make_unique<Engine::FilePreferenceStore>(environment.dataFolder / "preferences.json");
    if (!environment.preferences->LoadProblem().empty()) {
        Engine::LogWarning(environment.preferences->LoadProblem());
    }
    return environment;
}

void ConfigureProcessLog() {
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
