#include "game/analytics/EventAnalytics.h"

#include "engine/platform/Clocks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace Larkspur::Analytics {

std::filesystem::path EventAnalytics::EventFile() const {
    return GetWorld().DataFolder() / FileName;
}

void EventAnalytics::LogEvent(std::string_view eventName) {
    nlohmann::ordered_json line;
    line["name"] = std::string(eventName);
    line["time"] = GetWorld().WallClock().UtcNow().ToIso8601();
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const std::string path = EventFile().string();
    // One write of the whole line with O_APPEND, so lines never interleave.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        Engine::LogError("Could not write the analytics event " + std::string(eventName) + " to " + path +
                             ": " + std::strerror(errno),
                         this);
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

} // namespace Larkspur::Analytics
