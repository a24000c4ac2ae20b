/*
 * Plays the game in a fixed-step loop without a window and prints a summary. The options choose
 * simulated or system clocks, which go into a Platform together with the storage and preferences;
 * the World is built on that, the game is started in it, and each frame then steps the world,
 * moves the simulated clocks and lets the autoplayer act. A signal only sets a flag that the loop
 * reads, so an early stop takes the same saving exit as a full run.
 */
#include "app/HeadlessRun.h"

#include "app/AppEnvironment.h"
#include "app/Autoplayer.h"
#include "app/DebugStartOptions.h"
#include "app/MarketTally.h"
#include "app/PlainText.h"
#include "app/StartReport.h"
#include "engine/World.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/economy/boosters/PopupBoostersService.h"
#include "game/persistence/PersistenceService.h"
#include "game/timetracking/GameTimeService.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/posix/SystemBootClock.h"
#include "platform/posix/SystemWallClock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fmt/format.h>
#include <ostream>
#include <thread>

namespace Larkspur::App {
namespace {

constexpr int FramesPerSecond = 60;
constexpr float FrameTime = 1.0f / FramesPerSecond;

// This is a type that a signal handler may write; volatile makes the loop read it afresh before
// every frame.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
}

// Holds the stop handler for as long as it lives and then puts the earlier handlers back. Clearing
// the flag first keeps a stop from an earlier run in the same process from ending this one at
// once.
class SignalGuard {
public:
    SignalGuard() {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~SignalGuard() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

} // namespace

int RunHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err) {
    ConfigureProcessLog();
    GameContent content;
    // The returned problems are not looked at here, because StartGame below refuses broken content
    // and that ends in exit code 3.
    content.Load(GameContent::ResolveFolder(options.contentDir));
    if (options.away && options.realtime) {
        throw UsageError("--away moves the simulated clocks; it cannot be combined with --realtime");
    }
    if (options.away && !options.dev) {
        throw UsageError("--away is a development option; add --dev");
    }
    // The platform below gets bare pointers into this object and to the clocks. They are declared
    // before the world so that they are destroyed after it.
    AppEnvironment environment = AppEnvironment::Open(options.dataDir);

    Platform::Headless::SimulatedClocks simulated;
    if (const auto saved = options.realtime ? std::nullopt
                                            : TimeTracking::GameTimeService::ReadSavedRecord(
                                                  *environment.storage, *environment.preferences)) {
        // The save's boot reading is in whole seconds; starting on it counts no time as passed.
        simulated.StartNoEarlierThan(std::llround(saved->DeviceElapsedTime * 1000.0), saved->GameTime);
    }
    // Has to follow the start on the saved record, so that the absence counts from there: starting
    // on 5000 s with --away 3600, the boot clock reads 8600 s.
    if (options.away) {
        simulated.Advance(*options.away); // both the boot clock and the wall clock moved on
    }
    Platform::Posix::SystemBootClock systemBoot;
    Platform::Posix::SystemWallClock systemWall;
    Engine::Platform platform;
    // The cast gives both arms of the conditional a common type, as the two clock classes are
    // otherwise unrelated pointers.
    platform.bootClock = options.realtime ? static_cast<Engine::IBootClock*>(&systemBoot) : &simulated;
    platform.wallClock = options.realtime ? static_cast<Engine::IWallClock*>(&systemWall) : &simulated;
    platform.preferences = environment.preferences.get();
    platform.storage = environment.storage.get();
    platform.authoringMode = options.dev;

    Engine::World world(platform);
    world.GetLog().SetCapture(false);
    world.GetTime().SetTimeScale(options.timeScale);
    // A signal during start-up is kept in the flag: the loop then runs no frame, but the pause and
    // quit below still happen.
    SignalGuard signals;

    // Broken content never reaches play: StartGame checks it whole before it builds anything.
    const GameStartResult start = StartGame(world, content);
    if (ReportStartFailure(start, content, err)) {
        return 3;
    }
    MarketTally tally(world);
    // The values are matched by position with money first and levels second. Both are optional
    // ints, so swapping them would still compile.
    ApplyDebugStartOptions(world, {options.addMoney, options.addLevels, options.unlockSections});

    std::optional<Autoplayer> autoplayer;
    if (options.autoplay) {
        out << "Timeline:\n";
        autoplayer.emplace(world, out);
    }
    // Adding 0.5 rounds to the nearest frame: 0.02 s gives 1.2 + 0.5 = 1.7, cut to 1 frame.
    const auto frames = static_cast<std::int64_t>(options.seconds * FramesPerSecond + 0.5);
    const auto wallStart = std::chrono::steady_clock::now();
    std::int64_t frame = 0;
    for (; frame < frames && !stopRequested; ++frame) {
        world.Step(FrameTime);
        // The clocks move by the plain frame time, whatever the time scale. With --realtime this
        // still runs, but the platform reads the system clocks instead.
        simulated.Advance(FrameTime);
        if (autoplayer) {
            autoplayer->Update();
        }
        if (options.realtime) {
            // Each deadline is reckoned from the start of the loop rather than from the previous
            // frame, so delays do not add up and a slow frame is caught up by shorter sleeps.
            std::this_thread::sleep_until(
                wallStart + std::chrono::duration<double>(static_cast<double>(frame + 1) * FrameTime));
        }
    }
    // Leaving is a pause first, so nothing earned since the last autosave is lost.
    world.PostApplicationPause(true);
    world.PostApplicationQuit();
    // No further Step follows, so the pause and quit just posted are delivered here explicitly.
    world.DeliverPlatformEvents();
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const auto* resources = Economy::PlayerResources::GetInstance();
    out << fmt::format("Larkspur Market ({} backend{})\n", Platform::Headless::BackendName(),
                       options.dev ? ", dev" : "");
    // Uses the frames really stepped, not those asked for: a run stopped after 90 frames reports
    // 1.5 s.
    out << fmt::format("  simulated: {:.1f} s in {} frames ({:.2f} s of wall time){}\n",
                       static_cast<double>(frame) / FramesPerSecond, frame, wallSeconds,
                       stopRequested ? ", stopped by a signal" : "");
    out << fmt::format("  money:     {} ({})\n", resources->Money().Value(),
                       PlainMoney(resources->Money().Value()));
    const auto* level = Economy::PlayerLevel::GetInstance();
    const auto* statistics = Economy::Statistics::GetInstance();
    // Shown only when a next level is defined; at the highest level the text below takes its
    // place.
    const double next = level->NextLevelMoney().Value();
    out << fmt::format("  level:     {} (earned {} of {} toward the next)\n", level->Level().Value(),
                       level->EarnedMoney().Value(),
                       level->IsNextLevelDefined() ? fmt::format("{}", next)
                                                   : std::string("-, highest level"));
    out << fmt::format("  earned:    {} in all\n", statistics->TotalEarnedMoney());
    out << fmt::format("  play time: {:.1f} s this session, {:.1f} s in all\n", statistics->SessionTime(),
                       statistics->TotalTime());
    const auto* popups = Economy::Boosters::PopupBoostersService::GetInstance();
    for (const auto& booster : popups->Boosters()) {
        out << fmt::format("  popup booster {}: {}\n", booster->Id,
                           booster->FreeBoosterActivated ? "free activation used"
                                                         : "free activation available");
    }
    tally.Print(out);
    out << fmt::format("  save file: {}\n", start.saveFile);
    return 0;
}

} // namespace Larkspur::App
