// `larkspur run --headless`: plays the game without a window, 60 frames per simulated second, as
// fast as the machine allows or at real speed, then prints a summary.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace Larkspur::App {

struct HeadlessRunOptions {
    double seconds = 60;
    float timeScale = 1;
    bool realtime = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    bool dev = false;
    std::optional<int> addMoney;
    std::optional<int> addLevels;
    bool autoplay = false;
    bool unlockSections = false;
    // Development: start as though the player had been away this long since the last save.
    std::optional<double> away;
};

// Returns the process exit code: 3 when the content is broken (each problem is printed to err). SIGINT and
// SIGTERM end the run early, as a pause (so the game saves) followed by a clean exit.
int RunHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err);

} // namespace Larkspur::App
