// A UTC instant for game time stamps (last save, offline progress).
//
// Held as signed 64-bit ticks of 100 ns since 0001-01-01T00:00:00Z, the same
// convention .NET uses, so values from other tools and older save formats can
// be taken over unchanged. The valid range is 0001-01-01 to the last tick of
// 9999-12-31; anything that would leave it throws std::out_of_range, which
// keeps the ISO 8601 text always four-digit-year and parseable. Calendar
// arithmetic is done here (proleptic Gregorian, days-from-civil) instead of
// with std::chrono's calendar parsing, which the toolchain lacks.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t MinTicks = 0;
    // 9999-12-31T23:59:59.9999999Z
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01T00:00:00Z
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01T00:00:00Z.
    constexpr DateTime() = default;

    // Throws std::out_of_range outside [MinTicks, MaxTicks].
    static DateTime FromTicks(std::int64_t ticks);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    // Truncates to the tick below (system_clock is finer than 100 ns).
    static DateTime FromSystemClock(std::chrono::system_clock::time_point time);

    std::int64_t Ticks() const { return ticks; }

    // Rounds to the nearest tick; throws std::out_of_range for a result
    // outside the valid range or a non-finite argument.
    DateTime AddSeconds(double seconds) const;
    // The same, held at the first or last instant of the range instead of throwing; a NaN
    // argument adds nothing. For clocks that must keep running whatever a save held.
    DateTime AddSecondsClamped(double seconds) const;
    // This instant minus earlier, in seconds (negative when earlier is later).
    double SecondsSince(DateTime earlier) const;

    auto operator<=>(const DateTime&) const = default;

    // "2026-12-22T18:39:22.1234567Z": up to seven fraction digits with
    // trailing zeros dropped, and no fraction at all on a whole second.
    std::string ToIso8601() const;
    // Accepts "YYYY-MM-DDTHH:MM:SS[.f{1,7}]Z" or the same ending in "+00:00";
    // nullopt for anything else, including impossible dates and times.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

private:
    explicit constexpr DateTime(std::int64_t tickCount) : ticks(tickCount) {}

    std::int64_t ticks = 0;
};

} // namespace Engine
