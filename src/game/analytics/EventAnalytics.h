// The event analytics service. Events never leave the machine: each one is appended as a JSON line
// {"name": ..., "time": <UTC ISO 8601>} to analytics.jsonl in the platform's file storage (the game's
// data folder). Events are
// written whether or not the start-up check has succeeded.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/MonoSingleton.h"

#include <string_view>

namespace Larkspur::Analytics {

class EventAnalytics : public MonoSingleton<EventAnalytics> {
public:
    static void Describe(Engine::Content::TypeDescription<EventAnalytics>&) {}

    static constexpr const char* FileName = "analytics.jsonl";

    // Logs an event by name, without parameters. A failure to write is logged, never thrown.
    void LogEvent(std::string_view eventName);
};

} // namespace Larkspur::Analytics
