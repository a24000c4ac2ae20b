/*
 * Checks that a point in time survives the trip between tick count, ISO 8601 text, Unix
 * milliseconds and the system clock, and that arithmetic on it respects the range limits. Fixed
 * tick counts anchor formatting and parsing first; later tests then use ParseIso8601 and ToIso8601
 * as tools to build inputs and state expected results, so a fault in those two shows up across the
 * file. Unparsable text is reported as an empty optional, while values beyond the range throw
 * std::out_of_range. AddSecondsClamped is the exception, stopping at the nearest end instead.
 */
#include "engine/core/DateTime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace Engine {
namespace {

// Tick counts below were computed independently (Python's datetime).
struct KnownInstant {
    std::string_view text;
    // Units of 100 ns counted from 0001-01-01T00:00:00Z, so one second is 10,000,000 ticks and a
    // fraction of .5 adds 5,000,000.
    std::int64_t ticks;
};

// Each text must be in canonical form (Z suffix, no trailing fraction zeros), because it serves
// both as parser input and as the exact output expected from the formatter. A spelling such as
// ".50Z" belongs in the equivalent-spellings test instead.
const KnownInstant KnownInstants[] = {
    {"0001-01-01T00:00:00Z", 0},
    {"1600-02-29T06:07:08.000001Z", 504646204280000010},
    {"1900-03-01T00:00:00Z", 599317056000000000},
    {"1970-01-01T00:00:00Z", 621355968000000000},
    {"2000-02-29T23:59:59Z", 630874655990000000},
    {"2024-02-29T12:00:00.5Z", 638448048005000000},
    {"2026-12-22T18:39:22Z", 639335615620000000},
    {"2026-12-22T18:39:22.1234567Z", 639335615621234567},
    {"9999-12-31T23:59:59.9999999Z", 3155378975999999999},
};

TEST(DateTimeTest, FormatsAndParsesKnownInstants) {
    for (const auto& [text, ticks] : KnownInstants) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(DateTime::FromTicks(ticks).ToIso8601(), text);
        const auto parsed = DateTime::ParseIso8601(text);
        // ASSERT rather than EXPECT: a failed parse has to end the test before the empty optional
        // is dereferenced.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks(), ticks);
    }
    EXPECT_EQ(DateTime().Ticks(), 0);
    // Ties the constant to the last table row, the final tick of year 9999.
    EXPECT_EQ(DateTime::MaxTicks, 3155378975999999999);
}

TEST(DateTimeTest, RoundTripsEveryDayOfALeapCentury) {
    // Walks 1899-12-31 .. 2101-01-01 a day and a bit at a time, across the
    // 1900 (not leap) and 2000 (leap) century rules.
    DateTime time = *DateTime::ParseIso8601("1899-12-31T00:00:00Z");
    const DateTime end = *DateTime::ParseIso8601("2101-01-01T00:00:00Z");
    // The step is 1 day, 1 hour, 1 minute, 1 second and 1000 ticks, so the clock fields and the
    // fraction change along with the date. Midnight alone would leave the time part of the text
    // untested.
    for (; time < end; time = time.AddSeconds(86400.0 + 3661.0 + 0.0001)) {
        const std::string text = time.ToIso8601();
        const auto parsed = DateTime::ParseIso8601(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        // Stops at the first mismatch; the walk takes about 70,000 steps, and a systematic error
        // would otherwise flood the log.
        ASSERT_EQ(*parsed, time) << text;
    }
}

TEST(DateTimeTest, ParsesEquivalentSpellingsToTheCanonicalText) {
    // Left is accepted input, right is what formatting gives back. Zeros at the end of the
    // fraction go, and the dot goes with them when nothing remains: ".1000000" becomes ".1" and
    // ".0" disappears. Leading zeros carry value and stay, as in ".0000001", a single tick.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"2026-12-22T18:39:22+00:00", "2026-12-22T18:39:22Z"},
        {"2026-12-22T18:39:22.1234567+00:00", "2026-12-22T18:39:22.1234567Z"},
        {"2026-12-22T18:39:22.0Z", "2026-12-22T18:39:22Z"},
        {"2026-12-22T18:39:22.0000000Z", "2026-12-22T18:39:22Z"},
        {"2026-12-22T18:39:22.1000000Z", "2026-12-22T18:39:22.1Z"},
        {"2026-12-22T18:39:22.000001Z", "2026-12-22T18:39:22.000001Z"},
        {"2026-12-22T18:39:22.0000001Z", "2026-12-22T18:39:22.0000001Z"},
    };
    for (const auto& [input, canonical] : cases) {
        const auto parsed = DateTime::ParseIso8601(input);
        ASSERT_TRUE(parsed.has_value()) << input;
        EXPECT_EQ(parsed->ToIso8601(), canonical) << input;
    }
}

TEST(DateTimeTest, RejectsMalformedText) {
    const std::string_view bad[] = {
        "",
        "2026-12-22T18:39:22",           // no zone
        "2026-12-22T18:39:22z",          // lower-case zone
        "2026-12-22t18:39:22Z",          // lower-case separator
        "2026-12-22 18:39:22Z",          // space separator
        "2026-12-22T18:39:22+01:00",     // not UTC
        "2026-12-22T18:39:22-00:00",     // not the accepted UTC spelling
        "2026-12-22T18:39:22+0000",      // colon-less offset
        "2026-12-22T18:39:22ZZ",         // trailing text
        "2026-12-22T18:39:22Z ",         // trailing space
        " 2026-12-22T18:39:22Z",         // leading space
        "2026-12-22T18:39:22.Z",         // dot without digits
        "2026-12-22T18:39:22.12345678Z", // eight fraction digits
        "2026-12-22T18:39Z",             // no seconds
        "26-12-22T18:39:22Z",            // two-digit year
        "+2026-12-22T18:39:22Z",         // signed year
        "2026-1-22T18:39:22Z",           // one-digit month
        "2026/12/22T18:39:22Z",          // wrong date separator
        "0000-01-01T00:00:00Z",          // year zero
        "2026-00-10T00:00:00Z",          // month 0
        "2026-13-01T00:00:00Z",          // month 13
        "2026-12-00T00:00:00Z",          // day 0
        "2026-12-32T00:00:00Z",          // day 32
        "2026-04-31T00:00:00Z",          // April has 30 days
        "2026-02-29T00:00:00Z",          // not a leap year
        "1900-02-29T00:00:00Z",          // century, not a leap year
        "2024-02-30T00:00:00Z",          // Feb 30 even in a leap year
        "2026-12-22T24:00:00Z",          // hour 24
        "2026-12-22T18:60:00Z",          // minute 60
        "2026-12-22T18:39:60Z",          // leap second
        "2026-12-22T1a:39:22Z",          // letter in a field
    };
    for (std::string_view text : bad) {
        // Comparing with nullopt also requires that bad text does not throw, since an escaping
        // exception would fail the test.
        EXPECT_EQ(DateTime::ParseIso8601(text), std::nullopt) << "accepted '" << text << "'";
    }
}

TEST(DateTimeTest, ConvertsFromUnixAndSystemClock) {
    using namespace std::chrono;
    EXPECT_EQ(DateTime::FromUnixMilliseconds(0).Ticks(), DateTime::UnixEpochTicks);
    // Milliseconds become ticks by a factor of 10,000 plus UnixEpochTicks.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1797964762123).ToIso8601(), "2026-12-22T18:39:22.123Z");
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1).ToIso8601(), "1969-12-31T23:59:59.999Z");

    // 1,234,567 ns is 12,345.67 ticks; the part below one tick is cut, leaving .0012345 in the
    // text. Rounding to nearest would give .0012346.
    const auto time =
        sys_days{year{2026} / 12 / 22} + hours{18} + minutes{39} + seconds{22} + nanoseconds{1234567};
    EXPECT_EQ(DateTime::FromSystemClock(time).ToIso8601(), "2026-12-22T18:39:22.0012345Z");
    // Truncation goes towards the past on both sides of 1970.
    EXPECT_EQ(DateTime::FromSystemClock(system_clock::time_point(nanoseconds{-50})).ToIso8601(),
              "1969-12-31T23:59:59.9999999Z");
}

TEST(DateTimeTest, RejectsValuesOutsideTheRange) {
    const DateTime last = DateTime::FromTicks(DateTime::MaxTicks);
    const DateTime first = DateTime::FromTicks(DateTime::MinTicks);
    EXPECT_THROW(DateTime::FromTicks(-1), std::out_of_range);
    EXPECT_THROW(DateTime::FromTicks(DateTime::MaxTicks + 1), std::out_of_range);
    // The extreme 64-bit inputs do not fit in 64 bits once multiplied by 10,000, so the range has
    // to be judged before that multiplication, not on its result.
    EXPECT_THROW(DateTime::FromUnixMilliseconds(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(std::numeric_limits<std::int64_t>::min()), std::out_of_range);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(-62135596800001), std::out_of_range);
    // -62,135,596,800,000 ms times 10,000 cancels UnixEpochTicks exactly and lands on tick 0. One
    // millisecond earlier, in the line above, would be tick -10,000.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-62135596800000), first);
    // 1e-7 seconds is one tick, the smallest step past either end.
    EXPECT_THROW(last.AddSeconds(1e-7), std::out_of_range);
    EXPECT_THROW(first.AddSeconds(-1e-7), std::out_of_range);
    // Converting a huge, NaN or infinite double to an integer is undefined in C++, so these must
    // be caught while the value is still a double.
    EXPECT_THROW(first.AddSeconds(1e300), std::out_of_range);
    EXPECT_THROW(first.AddSeconds(std::nan("")), std::out_of_range);
    EXPECT_THROW(first.AddSeconds(std::numeric_limits<double>::infinity()), std::out_of_range);
}

TEST(DateTimeTest, AddsAndSubtractsSeconds) {
    const DateTime start = *DateTime::ParseIso8601("2026-12-22T18:39:22Z");
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    // Fractions of a tick round to the nearest one, symmetrically around zero: 0.00000016 s is 1.6
    // ticks and gives 2, its negative gives -2, and 0.00000004 s is 0.4 ticks and gives 0.
    const Case cases[] = {
        {0.0, 0},
        {1.5, 15'000'000},
        {-1.5, -15'000'000},
        {0.00000016, 2},
        {-0.00000016, -2},
        {0.00000004, 0},
        {86400.0 * 365, 315'360'000'000'000},
    };
    for (const auto& [seconds, ticks] : cases) {
        SCOPED_TRACE(seconds);
        const DateTime later = start.AddSeconds(seconds);
        EXPECT_EQ(later.Ticks() - start.Ticks(), ticks);
        // The difference is compared with the rounded ticks, not with the seconds passed in,
        // because rounding may have changed them.
        EXPECT_DOUBLE_EQ(later.SecondsSince(start), static_cast<double>(ticks) / 1e7);
        EXPECT_DOUBLE_EQ(start.SecondsSince(later), -static_cast<double>(ticks) / 1e7);
    }
    // The full range keeps its last tick.
    EXPECT_DOUBLE_EQ(DateTime::FromTicks(DateTime::MaxTicks).SecondsSince(DateTime()), 315537897599.9999999);
}

TEST(DateTimeTest, ClampedAddingHoldsAtTheEndsOfTheRange) {
    const DateTime last = DateTime::FromTicks(DateTime::MaxTicks);
    const DateTime first = DateTime::FromTicks(DateTime::MinTicks);
    const DateTime lateSecond = *DateTime::ParseIso8601("9999-12-31T23:59:59Z");
    const DateTime start = *DateTime::ParseIso8601("2026-12-22T18:39:22Z");
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        DateTime from;
        double seconds;
        DateTime expected;
    };
    // Overshoot, including infinity, stops at the end it was heading for, and NaN, having no
    // direction, leaves the time unchanged. The last row pairs are in range and must not be
    // clamped: lateSecond plus 0.9999999 s adds 9,999,999 ticks and reaches the last tick exactly.
    const Case cases[] = {
        {lateSecond, 3600, last},      {lateSecond, 1e300, last},
        {lateSecond, infinity, last},  {start, -1e300, first},
        {start, -infinity, first},     {first, -1e-7, first},
        {start, std::nan(""), start},  {start, 1.5, start.AddSeconds(1.5)},
        {lateSecond, 0.9999999, last}, {first, 1e-7, DateTime::FromTicks(1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddSecondsClamped(c.seconds), c.expected)
            << c.from.ToIso8601() << " + " << c.seconds;
    }
}

TEST(DateTimeTest, ComparesByInstant) {
    const DateTime early = DateTime::FromTicks(100);
    const DateTime late = DateTime::FromTicks(101);
    EXPECT_LT(early, late);
    EXPECT_GT(late, early);
    EXPECT_LE(early, DateTime::FromTicks(100));
    EXPECT_EQ(early, DateTime::FromTicks(100));
    EXPECT_NE(early, late);
    // Requires the strong ordering type: equal means interchangeable, with no unordered result as
    // doubles have.
    EXPECT_EQ(early <=> late, std::strong_ordering::less);
}

} // namespace
} // namespace Engine
