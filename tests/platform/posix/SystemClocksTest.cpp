/*
 * Checks that the boot clock gives a positive count that does not fall between two reads, and that
 * the wall clock reads later than a fixed UTC instant.
 */
#include "platform/posix/SystemBootClock.h"
#include "platform/posix/SystemWallClock.h"

#include <gtest/gtest.h>

namespace Larkspur::Platform::Posix {
namespace {

TEST(SystemClocksTest, BootClockIsPositiveAndNeverGoesBack) {
    const SystemBootClock clock;
    const std::int64_t first = clock.MillisecondsSinceBoot();
    const std::int64_t second = clock.MillisecondsSinceBoot();
    EXPECT_GT(first, 0);
    // Equality is allowed because both reads can fall within the same millisecond.
    EXPECT_GE(second, first);
}

TEST(SystemClocksTest, WallClockIsAfterThisCodeWasWritten) {
    EXPECT_GT(SystemWallClock().UtcNow(), *Engine::DateTime::ParseIso8601("2024-01-01T00:00:00Z"));
}

} // namespace
} // namespace Larkspur::Platform::Posix
