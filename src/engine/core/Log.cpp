/*
 * Passes a message to up to three outlets in a fixed order: spdlog, the observer, then the log's
 * own entries. The echo and capture switches belong to one log, while the observer and the context
 * namer are shared by every log. The free functions look up their log at each call, so the same
 * call can reach a different log once the current World changes.
 */
#include "engine/core/Log.h"

#include "engine/World.h"

#include <spdlog/spdlog.h>

namespace Engine {
namespace {

// A function-local static is built on first use, so it is ready even when called during another
// file's static initialisation.
std::function<std::string(const Object&)>& ContextNamer() {
    static std::function<std::string(const Object&)> namer;
    return namer;
}

std::function<void(const LogEntry&)>& Observer() {
    static std::function<void(const LogEntry&)> observer;
    return observer;
}

} // namespace

void Log::SetObserver(std::function<void(const LogEntry&)> observer) {
    Observer() = std::move(observer);
}

void Log::SetContextNamer(std::function<std::string(const Object&)> namer) {
    ContextNamer() = std::move(namer);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    std::string contextName;
    // Without a namer the name stays empty, just as when no context was given.
    if (context && ContextNamer()) {
        contextName = ContextNamer()(*context);
    }
    if (echo_) {
        const auto spdLevel = level == LogLevel::Info      ? spdlog::level::info
                              : level == LogLevel::Warning ? spdlog::level::warn
                                                           : spdlog::level::err;
        if (contextName.empty()) {
            spdlog::log(spdLevel, "{}", message);
        } else {
            spdlog::log(spdLevel, "{} ({})", message, contextName);
        }
    }
    // Runs before the entry is stored, so an observer that reads this log does not find the new
    // entry yet.
    if (Observer()) {
        Observer()(LogEntry{level, std::string(message), contextName});
    }
    if (capture_) {
        entries_.push_back(LogEntry{level, std::string(message), std::move(contextName)});
    }
}

// Searches captured entries only; an empty fragment matches any entry of the level.
bool Log::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& entry : entries_) {
        if (entry.level == level && entry.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t Log::Count(LogLevel level) const {
    std::size_t count = 0;
    for (const auto& entry : entries_) {
        count += entry.level == level ? 1 : 0;
    }
    return count;
}

Log& Log::Current() {
    if (World* world = World::Current()) {
        return world->GetLog();
    }
    static Log fallback;
    return fallback;
}

void LogInfo(std::string_view message, const Object* context) {
    Log::Current().Info(message, context);
}
void LogWarning(std::string_view message, const Object* context) {
    Log::Current().Warning(message, context);
}
void LogError(std::string_view message, const Object* context) {
    Log::Current().Error(message, context);
}

} // namespace Engine
