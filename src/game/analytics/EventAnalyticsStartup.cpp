#include "game/analytics/EventAnalyticsStartup.h"

#include "game/analytics/EventAnalytics.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

namespace Larkspur::Analytics {

EventAnalyticsStartup::~EventAnalyticsStartup() {
    WaitForCheck();
}

void EventAnalyticsStartup::Start() {
    const std::filesystem::path eventFile = EventAnalytics::GetInstance()->EventFile();
    check = std::thread([this, eventFile] {
        const int fd = ::open(eventFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Off the main thread: straight to the process log, which is thread-safe.
            spdlog::error("Could not resolve all analytics dependencies: {} ({})", std::strerror(errno),
                          eventFile.string());
            return;
        }
        ::close(fd);
        std::lock_guard lock(mutex);
        analyticsApp = AnalyticsAppHandle{eventFile};
    });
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
