#pragma once

#include <cstddef>
#include <string>

namespace Larkspur::Economy {

// Longest text WriteFixed2 can produce: a sign, the 309 integer digits of the largest double, the
// decimal point and two fractional digits, with some slack.
inline constexpr std::size_t kMaxFixed2Length = 320;

// Writes `value` with the "0.##" pattern into `out`, which must hold at least kMaxFixed2Length
// chars, and returns the number of chars written (no terminator). The rules:
//  - the value is first reduced to 15 significant decimal digits (correctly rounded), then rounded
//    to two fractional digits, halves going away from zero, so 2.675 (stored as 2.67499999...)
//    gives "2.68";
//  - at least one integer digit, at most two fractional digits, trailing fractional zeros and a
//    bare decimal point are dropped, no digit grouping, '.' is always the separator;
//  - a negative value keeps its '-' even when it rounds to zero: -0.001 and -0.0 give "-0". That
//    is what .NET Core 3.0+ prints for the same pattern and we keep it on purpose;
//  - NaN gives "NaN", the infinities "Infinity" and "-Infinity".
// The current locale is never consulted and nothing is allocated.
std::size_t WriteFixed2(double value, char* out) noexcept;

// WriteFixed2 into a std::string.
std::string FormatFixed2(double value);

} // namespace Larkspur::Economy
