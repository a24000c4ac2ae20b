/*
 * Checks how the game clock works out the time between two sessions and the length of a pause. For
 * an absence, a session is run and saved by a pause, or a save is written by hand; then the game
 * is built on the fake boot and wall clocks, which is when the absence is computed and logged. The
 * order matters: clocks and save files must be in place before BuildGame.
 */
#include "game/timetracking/GameTimeService.h"

#include "engine/core/DateTime.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"
#include "game/timetracking/DeviceTime.h"
#include "support/FakeBootClock.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Larkspur::TimeTracking {
namespace {

using Testing::GameWorld;

Engine::DateTime At(const char* iso) {
    return *Engine::DateTime::ParseIso8601(iso);
}

GameTimeService& Clock() {
    // Fetched at each use, because a restart replaces the service together with its World.
    return *GameTimeService::GetInstance();
}

// Whether the log holds exactly this line at this level (Log::Contains matches fragments).
bool Logged(const Engine::Log& log, Engine::LogLevel level, const std::string& message) {
    for (const Engine::LogEntry& entry : log.Entries()) {
        if (entry.level == level && entry.message == message) {
            return true;
        }
    }
    return false;
}

std::string SinceLastSessionLine(const std::string& seconds) {
    return "[TIME CONTROLLER] Time since last session: " + seconds;
}

TEST(DeviceTimeTest, BootClockInWholeSecondsWithTheRemainderDropped) {
    Engine::Testing::FakeBootClock boot;
    Engine::Platform platform;
    // The calls below take no clock; they reach this one through the World that is given the
    // platform.
    platform.bootClock = &boot;
    Engine::World world(platform);
    struct Case {
        std::int64_t milliseconds;
        double seconds;
    };
    for (const Case& c :
         std::vector<Case>{{0, 0}, {999, 0}, {1000, 1}, {5'002'750, 5002}, {86'400'999, 86400}}) {
        boot.milliseconds = c.milliseconds;
        EXPECT_EQ(DeviceTime::GetAndroidElapsedRealtime(), c.seconds) << c.milliseconds << " ms";
        EXPECT_EQ(DeviceTime::GetTimeSinceDeviceBoot(), c.seconds) << c.milliseconds << " ms";
    }
    EXPECT_EQ(DeviceTime::GetAppleElapsedRealtime(), -1);
}

TEST(GameTimeServiceTest, FirstStartHasNoAbsenceAndRunsFromTheWallClock) {
    GameWorld game;
    game.WallClock().now = At("2026-06-01T10:00:00Z");
    game.BuildGame();

    EXPECT_EQ(Clock().TimeSinceLastSession(), 0.0f);
    EXPECT_EQ(Clock().GameTime(), At("2026-06-01T10:00:00Z"));
    EXPECT_TRUE(Logged(game.Log(), Engine::LogLevel::Info, SinceLastSessionLine("0")));

    game.Step(0.5f, 4);
    EXPECT_EQ(Clock().GameTime(), At("2026-06-01T10:00:02Z")) << "advances with real time";
}

TEST(GameTimeServiceTest, SaveRecordsTheGameTimeAndTheBootClockInWholeSeconds) {
    GameWorld game;
    game.BuildGame();
    game.Step(0.25f, 11); // boot clock 5002.75 s
    game.World().PostApplicationPause(true);
    game.World().DeliverPlatformEvents();

    const auto record = Persistence::PersistenceService::GetInstance()->GetData<GameTimeService::Data>(
        GameTimeService::PersistenceKey, nullptr);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GameTime, At("2026-06-01T10:00:02.75Z"));
    // The boot clock stood at 5000 s plus 11 x 0.25 s: the fraction is dropped here but kept in
    // the game time above.
    EXPECT_EQ(record->DeviceElapsedTime, 5002.0);
}

// A first session of 2 s (saved at game time 10:00:02 with the boot clock at 5002 s), then the clocks
// move as the case says before the next start.
TEST(GameTimeServiceTest, AbsenceFollowsTheBootClockWithinOneBootAndTheWallClockOtherwise) {
    struct Case {
        const char* what;
        std::int64_t bootMillisecondsAtNextStart;
        double wallClockMove;
        float timeSinceLastSession;
        const char* logged;
        const char* gameTime;
    };
    // The boot clock counts only if its whole seconds are ahead of the saved 5002: 5602 gives 600
    // s whatever the wall clock says. A reading of 120 is behind, and both 5'002'000 and 5'002'999
    // come to 5002 with no seconds gained, so in these cases the move of the wall clock is used.
    const std::vector<Case> cases = {
        {"same boot, wall clock a day ahead", 5'602'000, 86400 + 600, 600, "600", "2026-06-01T10:10:02Z"},
        {"same boot, wall clock a day back", 5'602'000, -86400 + 600, 600, "600", "2026-06-01T10:10:02Z"},
        {"rebooted", 120'000, 7200, 7200, "7200", "2026-06-01T12:00:02Z"},
        {"boot clock unchanged", 5'002'000, 86400, 86400, "86400", "2026-06-02T10:00:02Z"},
        {"less than a whole second on the boot clock", 5'002'999, 30, 30, "30", "2026-06-01T10:00:32Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld game;
        game.BuildGame();
        game.Step(0.5f, 4);
        game.PauseAndRestart();

        // Set between the restart, which builds no game, and the build that reads the clocks.
        game.BootClock().milliseconds = c.bootMillisecondsAtNextStart;
        game.WallClock().Advance(c.wallClockMove);
        game.BuildGame();

        EXPECT_EQ(Clock().TimeSinceLastSession(), c.timeSinceLastSession);
        EXPECT_EQ(Clock().GameTime(), At(c.gameTime)) << Clock().GameTime().ToIso8601();
        EXPECT_TRUE(Logged(game.Log(), Engine::LogLevel::Info, SinceLastSessionLine(c.logged)));
    }
}

// Saves whose clock fields no run could have written: every start still starts, absences stay finite,
// and what the next save writes reads back.
TEST(GameTimeServiceTest, DamagedClockFieldsNeitherStopTheStartNorTheNextSave) {
    // The first case is a boot clock gain of 1000 s that would carry the game time past the last
    // representable date, so it is held at that maximum. The others have a saved boot reading that
    // can't be used, and the hour from 09:00 to the wall clock's 10:00 counts. For -1, a plain
    // difference would be 5001 s and give 10:23:21.
    struct Case {
        const char* gameTime;
        double deviceElapsedTime;
        const char* expectedGameTime;
    };
    // The boot clock reads 5000 s at start; the wall clock 2026-06-01T10:00:00Z.
    const std::vector<Case> cases = {
        {"9999-12-31T23:59:59Z", 4000, "9999-12-31T23:59:59.9999999Z"},
        {"2026-06-01T09:00:00Z", -1e300, "2026-06-01T10:00:00Z"},
        {"2026-06-01T09:00:00Z", 1e300, "2026-06-01T10:00:00Z"},
        {"2026-06-01T09:00:00Z", -1, "2026-06-01T10:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gameTime) + " " + std::to_string(c.deviceElapsedTime));
        GameWorld game;
        game.BootClock().milliseconds = 5'000'000;
        game.WallClock().now = At("2026-06-01T10:00:00Z");
        auto record = std::make_shared<GameTimeService::Data>();
        record->GameTime = At(c.gameTime);
        record->DeviceElapsedTime = c.deviceElapsedTime;
        Testing::WriteSaveFile(game, Testing::SaveWith(GameTimeService::PersistenceKey, record));

        ASSERT_NO_THROW(game.BuildGame());
        EXPECT_TRUE(std::isfinite(Clock().TimeSinceLastSession()));
        EXPECT_EQ(Clock().GameTime(), At(c.expectedGameTime)) << Clock().GameTime().ToIso8601();
        // The clock must also keep running when it already stands at the last date.
        ASSERT_NO_THROW(game.Step(1.0f, 2));
        game.PauseAndRestart();
        ASSERT_NO_THROW(game.BuildGame());
        // The restart gave the World a new log, so this looks at the start that read the corrected
        // values back.
        EXPECT_FALSE(game.Log().Contains(Engine::LogLevel::Error, "Could not"));
    }
}

TEST(GameTimeServiceTest, WorkedExampleOfAnHourAwayAndOfAReboot) {
    struct Case {
        const char* what;
        std::int64_t bootMillisecondsAtNextStart;
        const char* wallClockAtNextStart;
        float timeSinceLastSession;
        const char* gameTime;
    };
    // No frame is stepped before the save, so it holds 5000 s and 10:00:00. 8600 - 5000 gives the
    // 3600 s under either wall clock; 120 lies behind 5000, so 10:00 to 12:30 on the wall clock
    // gives 9000 s.
    const std::vector<Case> cases = {
        {"an hour later, wall clock set back", 8'600'000, "2026-05-01T08:00:00Z", 3600,
         "2026-06-01T11:00:00Z"},
        {"an hour later, wall clock set ahead", 8'600'000, "2027-01-01T00:00:00Z", 3600,
         "2026-06-01T11:00:00Z"},
        {"rebooted", 120'000, "2026-06-01T12:30:00Z", 9000, "2026-06-01T12:30:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld game;
        game.BootClock().milliseconds = 5'000'000;
        game.WallClock().now = At("2026-06-01T10:00:00Z");
        game.BuildGame();
        game.PauseAndRestart();

        game.BootClock().milliseconds = c.bootMillisecondsAtNextStart;
        game.WallClock().now = At(c.wallClockAtNextStart);
        game.BuildGame();

        EXPECT_EQ(Clock().TimeSinceLastSession(), c.timeSinceLastSession);
        EXPECT_EQ(Clock().GameTime(), At(c.gameTime)) << Clock().GameTime().ToIso8601();
    }
}

TEST(GameTimeServiceTest, ResumeReportsHowLongThePauseLasted) {
    GameWorld game;
    game.BuildGame();
    std::vector<float> unpaused;
    const Engine::Subscription subscription =
        Clock().GameUnpaused.Subscribe([&](float d) { unpaused.push_back(d); });

    // The platform may deliver a resume at start, before any pause.
    game.World().PostApplicationPause(false);
    game.Step(0.5f, 2);
    // A resume without a pause before it has no beginning to measure from, so it raises no event
    // and logs no duration.
    EXPECT_TRUE(unpaused.empty());
    EXPECT_FALSE(game.Log().Contains(Engine::LogLevel::Info, "[TIME CONTROLLER] Pause duration:"));

    game.World().PostApplicationPause(true);
    game.World().DeliverPlatformEvents();
    // The test moves the World's real time here and doesn't touch the fake clocks, so both the
    // duration and the game clock are seen to follow real time.
    game.World().AdvanceRealtime(300);
    game.World().PostApplicationPause(false);
    game.World().DeliverPlatformEvents();

    ASSERT_EQ(unpaused.size(), 1u);
    EXPECT_NEAR(unpaused[0], 300.0f, 1e-3f);
    EXPECT_TRUE(Logged(game.Log(), Engine::LogLevel::Info, "[TIME CONTROLLER] Pause duration: 300"));
    // 1 s from the two frames above plus the 300 s of the pause.
    EXPECT_EQ(Clock().GameTime(), At("2026-06-01T10:05:01Z")) << "the game clock ran through the pause";

    game.Step(0.5f, 2);
    game.World().PostApplicationPause(true);
    game.World().DeliverPlatformEvents();
    game.World().AdvanceRealtime(60);
    game.World().PostApplicationPause(false);
    game.World().DeliverPlatformEvents();

    ASSERT_EQ(unpaused.size(), 2u);
    // Measured from the second pause; counted from the first it would be 300 + 1 + 60 = 361 s.
    EXPECT_NEAR(unpaused[1], 60.0f, 1e-3f);
}

} // namespace
} // namespace Larkspur::TimeTracking
