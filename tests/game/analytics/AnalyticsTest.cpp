/*
 * Checks that analytics events end up as lines in a file in the game's folder, and that the
 * startup component offers a handle only when its check of that file succeeds. Each test builds a
 * GameWorld, which supplies the folder, the wall clock and the log. The startup check begins with
 * the first frame and has to be waited for before its result is read.
 */
#include "game/analytics/EventAnalytics.h"
#include "game/analytics/EventAnalyticsStartup.h"
#include "game/support/GameWorld.h"
#include "platform/posix/FileSystem.h"
#include "support/LogExpectations.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;
using Larkspur::Testing::GameWorld;

TEST(AnalyticsTest, EventsAreJsonLinesWithNameAndUtcTime) {
    GameWorld game;
    auto* analytics = Analytics::EventAnalytics::GetInstance();
    analytics->LogEvent("reached_section_bakery");
    // Moves the clock from 10:00:00 to 10:00:01.5. The first line shows no fraction and the second
    // does, so fractions are written only when there is one.
    game.WallClock().Advance(1.5);
    analytics->LogEvent("reached_section_\"odd\"");
    const std::string text =
        Larkspur::Platform::Posix::Files::ReadFile(game.Folder() / "analytics.jsonl", 4096);
    EXPECT_EQ(text, "{\"name\":\"reached_section_bakery\",\"time\":\"2026-06-01T10:00:00Z\"}\n"
                    "{\"name\":\"reached_section_\\\"odd\\\"\",\"time\":\"2026-06-01T10:00:01.5Z\"}\n");
    // Only the owner may read or write the file; the mask leaves other mode bits out of the
    // comparison.
    EXPECT_EQ(std::filesystem::status(game.Folder() / "analytics.jsonl").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(AnalyticsTest, StartupCheckStoresTheHandleOffTheMainThread) {
    GameWorld game;
    auto& startup = game.World().CreateObject("Analytics").AddComponent<Analytics::EventAnalyticsStartup>();
    EXPECT_FALSE(startup.AnalyticsApp().has_value()) << "nothing before the first frame";
    game.Step(1.0f / 60);
    startup.WaitForCheck();
    ASSERT_TRUE(startup.AnalyticsApp().has_value());
    EXPECT_EQ(startup.AnalyticsApp()->eventFile, "analytics.jsonl");
}

TEST(AnalyticsTest, FailedCheckLeavesNoHandleAndEventsStillDoNotCrash) {
    TestLog::ExpectError("Could not write the analytics event reached_section_bakery");
    GameWorld game;
    // A directory can't be opened for writing whatever its permissions, so this also fails for a
    // privileged user.
    std::filesystem::create_directories(game.Folder() / "analytics.jsonl"); // a folder where the file goes
    auto& startup = game.World().CreateObject("Analytics").AddComponent<Analytics::EventAnalyticsStartup>();
    game.Step(1.0f / 60);
    startup.WaitForCheck();
    EXPECT_FALSE(startup.AnalyticsApp().has_value());
    Analytics::EventAnalytics::GetInstance()->LogEvent("reached_section_bakery");
    EXPECT_TRUE(game.Log().Contains(Engine::LogLevel::Error, "Could not write the analytics event"));
}

TEST(AnalyticsTest, SecondServiceLogsThatItStarted) {
    GameWorld game;
    // No frame is stepped, so the message has to be logged while the component is being added.
    game.World().CreateObject("Secondary").AddComponent<Analytics::SecondaryAnalyticsStartup>();
    EXPECT_TRUE(game.Log().Contains(Engine::LogLevel::Info, "Secondary analytics started"));
}

} // namespace
