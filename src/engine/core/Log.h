// The engine log: information, warnings and errors, each with an optional context object (the
// scene object or component it is about). Every World has one; entries are kept so that tests and
// tools can read what was logged, and are echoed through spdlog when echo is on.
//
// Game code logs through the free functions LogInfo / LogWarning / LogError, which reach the log of
// the current World (or a process-wide fallback log when no World exists, e.g. in command-line
// tools that run before the game starts).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context; // name of the context object, empty when none was given
};

class Log {
public:
    void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
    void Info(std::string_view message, const Object* context = nullptr) {
        Write(LogLevel::Info, message, context);
    }
    void Warning(std::string_view message, const Object* context = nullptr) {
        Write(LogLevel::Warning, message, context);
    }
    void Error(std::string_view message, const Object* context = nullptr) {
        Write(LogLevel::Error, message, context);
    }

    const std::vector<LogEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;

    // Echo to the process's standard error through spdlog (on by default).
    void SetEcho(bool echo) { echo_ = echo; }
    bool Echo() const { return echo_; }
    // Keep entries in memory (on by default); a long headless run may turn it off.
    void SetCapture(bool capture) { capture_ = capture; }

    // Names a context object in messages; set by the scene layer, which knows object names.
    static void SetContextNamer(std::function<std::string(const Object&)> namer);
    // Sees every entry written to any log of the process, whatever its echo and capture settings;
    // a test harness uses it to fail a test that logged an error it did not expect. One observer at a
    // time; an empty function removes it.
    static void SetObserver(std::function<void(const LogEntry&)> observer);

    // The log of the current World, or the fallback log.
    static Log& Current();

private:
    std::vector<LogEntry> entries_;
    bool echo_ = true;
    bool capture_ = true;
};

void LogInfo(std::string_view message, const Object* context = nullptr);
void LogWarning(std::string_view message, const Object* context = nullptr);
void LogError(std::string_view message, const Object* context = nullptr);

} // namespace Engine
