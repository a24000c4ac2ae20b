#include "game/analytics/EventAnalyticsStartup.h"

#include "engine/platform/IFileStorage.h"
#include "game/analytics/EventAnalytics.h"

#include <spdlog/spdlog.h>
#include <system_error>

namespace Larkspur::Analytics {

EventAnalyticsStartup::~EventAnalyticsStartup() {
    WaitForCheck();
}

void EventAnalyticsStartup::Start() {
    EventAnalytics::GetInstance(); // found in the scene or created, as events may come at any time
    Engine::IFileStorage& files = GetWorld().Storage();
    try {
        check = std::thread([this, &files] { CheckEventFile(files); });
    } catch (const std::system_error&) {
        // No threads to be had (the browser build has none): the check is quick, make it here.
        CheckEventFile(files);
    }
}

void EventAnalyticsStartup::CheckEventFile(Engine::IFileStorage& files) {
    try {
        // An empty append creates the event file and proves it can be written.
        files.Append(EventAnalytics::FileName, "");
    } catch (const std::exception& e) {
        // Maybe off the main thread: straight to the process log, which is thread-safe.
        spdlog::error("Could not resolve all analytics dependencies: {}", e.what());
        return;
    }
    std::lock_guard lock(mutex);
    analyticsApp = AnalyticsAppHandle{EventAnalytics::FileName};
}

void EventAnalyticsStartup::OnDestroy() {
    WaitForCheck();
}

void EventAnalyticsStartup::WaitForCheck() {
    if (check.joinable()) {
        check.join();
    }
}

std::optional<AnalyticsAppHandle> EventAnalyticsStartup::AnalyticsApp() const {
    std::lock_guard lock(mutex);
    return analyticsApp;
}

void SecondaryAnalyticsStartup::Awake() {
    Engine::LogInfo("Secondary analytics started", this);
}

} // namespace Larkspur::Analytics
