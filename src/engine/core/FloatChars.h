// Shortest round-trip text of floating-point numbers, and reading it back, on every toolchain.
//
// Engine::ToChars and Engine::FromChars behave as std::to_chars / std::from_chars without a
// format argument: ToChars writes the shortest text that reads back to exactly the same value (the
// nearest such text when several are as short; fixed or scientific notation, whichever is shorter,
// fixed on a tie), FromChars reads the "general" format and reports out-of-range values without
// changing the output. Where the C++ library has floating-point charconv (the desktop) they are
// exactly the standard functions. The browser toolchain's library has none, so there the portable
// implementation below stands in; it is built everywhere so that tests can compare it with the
// standard one. Integers go straight to the standard functions, which every toolchain has.
#pragma once

#include <charconv>
#include <concepts>
#include <system_error>

namespace Engine {

namespace FloatCharsPortable {

// printf and strtod based: the shortest of the correctly rounded %.Ne texts that strtod reads back
// to the value, with a check of its neighbour where the value is a power of two.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);

} // namespace FloatCharsPortable

std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);

// With a notation and a precision, as printf's %.Pe, %.Pf and %.Pg (what the standard defines
// these as), so the portable form is printf itself.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);

template <std::integral T> std::to_chars_result ToChars(char* first, char* last, T value, int base = 10) {
    return std::to_chars(first, last, value, base);
}

template <std::integral T>
std::from_chars_result FromChars(const char* first, const char* last, T& value, int base = 10) {
    return std::from_chars(first, last, value, base);
}

// Enough room for any ToChars text of a double ("-2.2250738585072014e-308" is 24 characters).
inline constexpr int MaxFloatChars = 32;

} // namespace Engine
