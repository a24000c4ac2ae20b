#include "support/LogExpectations.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <vector>

namespace TestLog {
namespace {

struct Declared {
    std::string fragment;
    bool seen = false;
};

// Collects the errors of the running test and judges them when it ends. Appended after the default
// printer, so that its end-of-test check runs first and its failures show in the test's result.
class LoggedErrorCheck final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        errors_.clear();
        declared_.clear();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const Engine::LogEntry& error : errors_) {
            bool allowed = false;
            for (Declared& declared : declared_) {
                if (error.message.find(declared.fragment) != std::string::npos) {
                    declared.seen = true;
                    allowed = true;
                }
            }
            if (!allowed) {
                ADD_FAILURE() << "The test ended with an error in the log that it did not declare "
                                 "(TestLog::ExpectError): \""
                              << error.message << "\""
                              << (error.context.empty() ? "" : " (" + error.context + ")");
            }
        }
        for (const Declared& declared : declared_) {
            if (!declared.seen) {
                ADD_FAILURE() << "The test declared an error containing \"" << declared.fragment
                              << "\", but no such error was logged";
            }
        }
        errors_.clear();
        declared_.clear();
    }

    void Record(const Engine::LogEntry& entry) {
        if (entry.level == Engine::LogLevel::Error) {
            errors_.push_back(entry);
        }
    }
    void Declare(std::string fragment) { declared_.push_back({std::move(fragment)}); }

private:
    std::vector<Engine::LogEntry> errors_;
    std::vector<Declared> declared_;
};

LoggedErrorCheck* Check() {
    static LoggedErrorCheck* check = [] {
        auto* made = new LoggedErrorCheck; // owned by gtest's listener list
        ::testing::UnitTest::GetInstance()->listeners().Append(made);
        Engine::Log::SetObserver([made](const Engine::LogEntry& entry) { made->Record(entry); });
        return made;
    }();
    return check;
}

// Installed before main, in every test executable that links this file.
[[maybe_unused]] const LoggedErrorCheck* const installed = Check();

} // namespace

void ExpectError(std::string fragment) {
    Check()->Declare(std::move(fragment));
}

} // namespace TestLog
