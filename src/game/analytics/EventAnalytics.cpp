/*
 * Builds one JSON line from the event name and the world's UTC clock, appends it to file storage
 * and turns an exception from the append into a log entry.
 */
#include "game/analytics/EventAnalytics.h"

#include "engine/platform/IFileStorage.h"
#include "engine/platform/IWallClock.h"

#include <nlohmann/json.hpp>

namespace Larkspur::Analytics {

void EventAnalytics::LogEvent(std::string_view eventName) {
    nlohmann::ordered_json line;
    line["name"] = std::string(eventName);
    line["time"] = GetWorld().WallClock().UtcNow().ToIso8601();
    // The indent of -1 keeps the JSON on one line. The replace handler substitutes invalid UTF-8
    // in the name, where the default handler would throw outside the try below.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // One append of the whole line, so lines never interleave.
    try {
        GetWorld().Storage().Append(FileName, text);
    } catch (const std::exception& e) {
        Engine::LogError("Could not write the analytics event " + std::string(eventName) + ": " + e.what(),
                         this);
    }
}

} // namespace Larkspur::Analytics
