/*
 * Converts between a 64-bit tick count, calendar text, Unix milliseconds, the system clock and
 * spans in seconds. Text output splits the ticks into a day number and a time of day, and
 * CivilFromDays turns the day number into a date; parsing runs the other way through
 * DaysFromCivil. The private constructor checks nothing, so each path here that builds a value
 * from input first proves, tests or clamps the count into MinTicks..MaxTicks. The calendar helpers
 * work in days relative to 1970, and DaysToUnixEpoch shifts them to and from the count that starts
 * at year 1.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace Engine {
namespace {

constexpr std::int64_t TicksPerMillisecond = 10'000;
constexpr std::int64_t TicksPerDay = 86'400 * DateTime::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t DaysToUnixEpoch = DateTime::UnixEpochTicks / TicksPerDay;

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil: years are counted from March so the leap day comes last).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // January and February count as months 10 and 11 of the previous March-based year, so
    // 1970-01-01 is worked out in year 1969.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The -399 makes the
    // division round down for negative years, which keeps yearOfEra in 0..399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 61 for May, 337 for February.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 0000-03-01, where era 0 starts, to 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

// Inverse of DaysFromCivil.
CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the final term it would give 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must already be in 1..12, because it indexes the table unchecked.
int DaysInMonth(std::int64_t year, int month) {
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

bool InRange(std::int64_t ticks) {
    return ticks >= DateTime::MinTicks && ticks <= DateTime::MaxTicks;
}

// Reads exactly count decimal digits at text[offset]; -1 if any is not a digit.
int ReadDigits(std::string_view text, std::size_t offset, std::size_t count) {
    if (offset + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool HasAt(std::string_view text, std::size_t offset, char c) {
    return offset < text.size() && text[offset] == c;
}

// Parses the optional ".f{1,7}" at offset into ticks and moves offset past
// it; false for a "." with no digits or with more than seven.
bool ReadFraction(std::string_view text, std::size_t& offset, std::int64_t& ticks) {
    ticks = 0;
    if (!HasAt(text, offset, '.')) {
        return true;
    }
    ++offset;
    std::size_t digits = 0;
    while (offset + digits < text.size() && text[offset + digits] >= '0' && text[offset + digits] <= '9') {
        ++digits;
    }
    // The upper limit also keeps the value read below within an int.
    if (digits < 1 || digits > 7) {
        return false;
    }
    ticks = ReadDigits(text, offset, digits);
    // Scales the digits to ticks: ".5" reads as 5 and is multiplied by ten six times, giving
    // 5,000,000 ticks, half a second.
    for (std::size_t i = digits; i < 7; ++i) {
        ticks *= 10;
    }
    offset += digits;
    return true;
}

} // namespace

DateTime DateTime::FromTicks(std::int64_t ticks) {
    if (!InRange(ticks)) {
        throw std::out_of_range(fmt::format("DateTime ticks {} are outside 0001-01-01 .. 9999-12-31", ticks));
    }
    return DateTime(ticks);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    constexpr std::int64_t Lowest = (MinTicks - UnixEpochTicks) / TicksPerMillisecond;
    constexpr std::int64_t Highest = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond;
    // Tested in milliseconds, before the multiplication below could overflow.
    if (milliseconds < Lowest || milliseconds > Highest) {
        throw std::out_of_range(
            fmt::format("Unix time {} ms is outside 0001-01-01 .. 9999-12-31", milliseconds));
    }
    return DateTime(UnixEpochTicks + milliseconds * TicksPerMillisecond);
}

DateTime DateTime::FromSystemClock(std::chrono::system_clock::time_point time) {
    using Tick = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
    // floor, unlike duration_cast, also goes to the earlier tick before 1970: -50 ns becomes tick
    // -1, not 0.
    const std::int64_t sinceEpoch = std::chrono::floor<Tick>(time.time_since_epoch()).count();
    return FromTicks(UnixEpochTicks + sinceEpoch);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double delta = std::round(seconds * static_cast<double>(TicksPerSecond));
    // Any delta this large leaves the range whatever the start; checking
    // first keeps the conversion to an integer defined.
    if (!std::isfinite(delta) || std::fabs(delta) > static_cast<double>(MaxTicks)) {
        throw std::out_of_range(
            fmt::format("adding {} s to {} leaves the DateTime range", seconds, ToIso8601()));
    }
    // Cannot overflow: both terms are at most about 3.16e18 in size, and their sum stays below the
    // 9.22e18 limit of the type.
    const std::int64_t result = ticks + static_cast<std::int64_t>(delta);
    if (!InRange(result)) {
        throw std::out_of_range(
            fmt::format("adding {} s to {} leaves the DateTime range", seconds, ToIso8601()));
    }
    return DateTime(result);
}

DateTime DateTime::AddSecondsClamped(double seconds) const {
    if (std::isnan(seconds)) {
        return *this;
    }
    // Compared in seconds first, so the conversion to ticks stays within the integer's range.
    const double toEnd = static_cast<double>(MaxTicks - ticks) / static_cast<double>(TicksPerSecond);
    const double toStart = static_cast<double>(MinTicks - ticks) / static_cast<double>(TicksPerSecond);
    // Infinite arguments end here or in the next test, so they never reach the integer conversion.
    if (seconds >= toEnd) {
        return DateTime(MaxTicks);
    }
    if (seconds <= toStart) {
        return DateTime(MinTicks);
    }
    const auto delta = static_cast<std::int64_t>(std::round(seconds * static_cast<double>(TicksPerSecond)));
    // Still clamped, because a double holding hundreds of billions of seconds is coarser than a
    // tick and delta may overshoot the end slightly.
    return DateTime(std::clamp(ticks + delta, MinTicks, MaxTicks));
}

double DateTime::SecondsSince(DateTime earlier) const {
    // Whole seconds and the remainder apart, so long spans keep their
    // sub-second part in the double.
    const std::int64_t difference = ticks - earlier.ticks;
    // Division and remainder both truncate towards zero, so the parts share a sign: -1.5 s splits
    // into -1 and -5,000,000 ticks.
    const std::int64_t whole = difference / TicksPerSecond;
    const std::int64_t rest = difference % TicksPerSecond;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(TicksPerSecond);
}

std::string DateTime::ToIso8601() const {
    const CivilDate date = CivilFromDays(ticks / TicksPerDay - DaysToUnixEpoch);
    const std::int64_t ofDay = ticks % TicksPerDay;
    const std::int64_t second = ofDay / TicksPerSecond;
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day,
                                   second / 3600, second / 60 % 60, second % 60);
    std::int64_t fraction = ofDay % TicksPerSecond;
    if (fraction != 0) {
        // digits shrinks with each zero dropped and then serves as the padded width, which keeps
        // leading zeros: 500,000 ticks become 5 with width 2, written ".05".
        int digits = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += fmt::format(".{:0{}}", fraction, digits);
    }
    text += 'Z';
    return text;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    const int year = ReadDigits(text, 0, 4);
    const int month = ReadDigits(text, 5, 2);
    const int day = ReadDigits(text, 8, 2);
    const int hour = ReadDigits(text, 11, 2);
    const int minute = ReadDigits(text, 14, 2);
    const int second = ReadDigits(text, 17, 2);
    // Fields that are missing or not numeric arrive as -1 and fail the lower bounds. The day is
    // compared with the month's length last, once the month is known to be a valid index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || !HasAt(text, 4, '-') || !HasAt(text, 7, '-') ||
        !HasAt(text, 10, 'T') || !HasAt(text, 13, ':') || !HasAt(text, 16, ':') ||
        day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    std::size_t offset = 19;
    std::int64_t fraction = 0;
    if (!ReadFraction(text, offset, fraction)) {
        return std::nullopt;
    }
    // The seconds were read from positions 17 and 18, so offset is within the text and substr
    // cannot throw. Comparing the whole remainder also refuses trailing characters.
    const std::string_view zone = text.substr(offset);
    if (zone != "Z" && zone != "+00:00") {
        return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(year, month, day) + DaysToUnixEpoch;
    const std::int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
    // No range check is needed: a year of 1 to 9999, a valid time and at most 9,999,999 fraction
    // ticks cannot pass MaxTicks.
    return DateTime(seconds * TicksPerSecond + fraction);
}

} // namespace Engine
