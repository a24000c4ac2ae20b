// `larkspur play` (and `larkspur` alone): the game in its window. The window's frames run at the
// display's pace (vsync, 60 per second) on the real clocks; losing focus or minimising pauses the
// application (the game saves) and coming back resumes it; closing the window pauses, then ends
// the run with exit code 0. The window's size and position are kept in the preferences.
//
// With --offscreen the window is SDL's offscreen one (Mesa's software renderer, no display) and the
// frames are stepped 1/60 s apart as fast as they can be drawn, so a run of S seconds is S seconds
// of play whatever the machine, and the same run gives the same picture. Without a display, the run
// says so and plays offscreen instead.
//
// Sound goes to the system's default device through OpenAL; without one the run says so once in the
// log and plays on silently (--mute never opens it). With sound, an offscreen run is held to the
// mixer's clock (a frame starts no earlier than its play time), so the mix sounds as the game plays.
// --log-sales prints each sale as it happens: its frame, play time, the mixer's clock and the
// desk's distance from the listener.
#pragma once

#include "app/DebugStartOptions.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace Larkspur::App {

struct PlayOptions {
    std::optional<double> seconds;
    std::optional<std::pair<int, int>> size;
    bool offscreen = false;
    std::optional<std::filesystem::path> screenshot;
    float timeScale = 1;
    bool autoplay = false;
    bool dev = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    DebugStartOptions debug;
    // The object name of a market section under "Market" that the camera shows from the first frame.
    std::optional<std::string> viewSection;
    // A view shown over the HUD from the first frame (StartViewNames).
    std::optional<std::string> openView;
    // Development: the clocks read this many seconds late, as though the player had been away.
    std::optional<double> away;
    bool stats = false;
    // The first frames, left out of the --stats figures per frame: shaders compiled, buffers grown,
    // the crowd walked in.
    std::int64_t warmUpFrames = 0;
    bool mute = false;
    bool logSales = false;
    VolumeOptions volumes;
};

// "540x960" into (540, 960); throws UsageError for anything else.
std::pair<int, int> ParseWindowSize(const std::string& text);

int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

} // namespace Larkspur::App
