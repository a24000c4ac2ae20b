/*
 * Checks that the fake boot and wall clocks move by exactly the seconds passed to Advance,
 * fractions included.
 */
#include "support/FakeBootClock.h"
#include "support/FakeWallClock.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

TEST(FakeClocksTest, MoveOnlyWhenAdvanced) {
    FakeBootClock boot;
    boot.milliseconds = 5000;
    // Advance takes seconds while the clock counts milliseconds: 5000 + 1250 = 6250.
    boot.Advance(1.25);
    EXPECT_EQ(boot.MillisecondsSinceBoot(), 6250);

    FakeWallClock wall;
    wall.now = *DateTime::ParseIso8601("2026-12-22T18:39:22Z");
    // One hour and half a second; the half has to survive in the text.
    wall.Advance(3600.5);
    EXPECT_EQ(wall.UtcNow().ToIso8601(), "2026-12-22T19:39:22.5Z");

    // Through the interfaces, as the game sees them.
    const IBootClock& bootView = boot;
    const IWallClock& wallView = wall;
    EXPECT_EQ(bootView.MillisecondsSinceBoot(), 6250);
    EXPECT_EQ(wallView.UtcNow(), wall.now);
}

} // namespace
} // namespace Engine::Testing
