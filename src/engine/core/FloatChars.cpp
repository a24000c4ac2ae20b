#include "engine/core/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace Engine {
namespace FloatCharsPortable {
namespace {

// A decimal d.ddd × 10^exponent with digits[0] != '0'.
struct Decimal {
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

// Parses the output of "%.*e" (digits, optional point, 'e', signed exponent).
Decimal ParseScientific(const char* text) {
    Decimal decimal;
    const char* c = text;
    for (; *c != 'e'; ++c) {
        if (*c != '.') {
            decimal.digits[decimal.count++] = *c;
        }
    }
    decimal.exponent = std::atoi(c + 1);
    return decimal;
}

void WriteScientific(const Decimal& decimal, char* out, std::size_t size) {
    std::snprintf(out, size, "%c.%.*se%d", decimal.digits[0], decimal.count - 1, decimal.digits + 1,
                  decimal.exponent);
}

// The next p-digit decimal away from zero (up) or towards it (down).
Decimal Neighbour(Decimal decimal, bool up) {
    int i = decimal.count - 1;
    if (up) {
        while (i >= 0 && decimal.digits[i] == '9') {
            decimal.digits[i--] = '0';
        }
        if (i < 0) {
            decimal.digits[0] = '1';
            ++decimal.exponent;
        } else {
            ++decimal.digits[i];
        }
        return decimal;
    }
    while (i >= 0 && decimal.digits[i] == '0') {
        decimal.digits[i--] = '9';
    }
    --decimal.digits[i];
    if (decimal.digits[0] == '0') {
        // 1.00 × 10^e steps down to 9.99 × 10^(e-1).
        std::memset(decimal.digits, '9', static_cast<std::size_t>(decimal.count));
        --decimal.exponent;
    }
    return decimal;
}

template <typename T> T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The p-digit decimal nearest to magnitude (finite, positive) when one reads back to it. "%.*e"
// gives the correctly rounded p-digit decimal, the nearest; when it does not read back, only its
// neighbour on the value's other side can (the rounding interval of a power of two is narrower
// below than above).
template <typename T> bool NearestReadingBack(T magnitude, int precision, Decimal& found) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(magnitude));
    const T back = ReadBack<T>(text);
    if (back == magnitude) {
        found = ParseScientific(text);
        return true;
    }
    const Decimal other = Neighbour(ParseScientific(text), back < magnitude);
    WriteScientific(other, text, sizeof text);
    if (ReadBack<T>(text) == magnitude) {
        found = other;
        return true;
    }
    return false;
}

// The shortest decimal that reads back to magnitude, the nearest one among those as short. A
// decimal of p digits that reads back is also one of p + 1 digits, so the shortest length is
// found by bisection; max_digits10 digits always read back.
template <typename T> Decimal Shortest(T magnitude) {
    int low = 1;
    int high = std::numeric_limits<T>::max_digits10;
    Decimal best;
    NearestReadingBack(magnitude, high, best);
    while (low < high) {
        const int middle = (low + high) / 2;
        Decimal candidate;
        if (NearestReadingBack(magnitude, middle, candidate)) {
            high = middle;
            best = candidate;
        } else {
            low = middle + 1;
        }
    }
    return best;
}

std::to_chars_result Copy(char* first, char* last, const char* text, std::size_t length) {
    if (static_cast<std::size_t>(last - first) < length) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <typename T> std::to_chars_result WriteShortest(char* first, char* last, T value) {
    // Long enough for either notation: the fixed one is written only when it is not longer than
    // the scientific one, which is at most 1 + 17 + 1 + 5 characters.
    char out[48];
    std::size_t used = 0;
    if (std::signbit(value)) {
        out[used++] = '-';
    }
    const auto append = [&](const char* text, std::size_t length) {
        std::memcpy(out + used, text, length);
        used += length;
    };
    if (std::isnan(value)) {
        append("nan", 3);
    } else if (std::isinf(value)) {
        append("inf", 3);
    } else if (value == 0) {
        append("0", 1);
    } else {
        Decimal decimal = Shortest(std::fabs(value));
        while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') {
            --decimal.count;
        }
        const int count = decimal.count;
        const int exponent = decimal.exponent;
        const int magnitude = exponent < 0 ? -exponent : exponent;
        const int exponentDigits = magnitude >= 100 ? 3 : 2;
        const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
        const int fixedLength = exponent >= count - 1 ? exponent + 1
                                : exponent >= 0       ? count + 1
                                                      : 1 + count - exponent;
        const auto digits = [&](int from, int to) {
            append(decimal.digits + from, static_cast<std::size_t>(to - from));
        };
        const auto repeat = [&](char c, int times) {
            std::memset(out + used, c, static_cast<std::size_t>(times));
            used += static_cast<std::size_t>(times);
        };
        if (fixedLength <= scientificLength) {
            if (exponent >= count - 1) {
                // A whole number: every text of it has the same length, so the nearest is the
                // exact one, with all its digits (and the value is a whole number itself, since a
                // rounding interval narrower than 1 around a fraction holds no whole number).
                char whole[48];
                const int length =
                    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
                append(whole, static_cast<std::size_t>(length));
            } else if (exponent >= 0) {
                digits(0, exponent + 1);
                append(".", 1);
                digits(exponent + 1, count);
            } else {
                append("0.", 2);
                repeat('0', -exponent - 1);
                digits(0, count);
            }
        } else {
            digits(0, 1);
            if (count > 1) {
                append(".", 1);
                digits(1, count);
            }
            append(exponent < 0 ? "e-" : "e+", 2);
            char power[8];
            const int length = std::snprintf(power, sizeof power, "%0*d", exponentDigits, magnitude);
            append(power, static_cast<std::size_t>(length));
        }
    }
    return Copy(first, last, out, used);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsWithNoCase(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - first) < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char c = first[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != word[i]) {
            return false;
        }
    }
    return true;
}

// The end of the longest prefix in the "general" format (optional '-', then infinity, NaN or a
// decimal with optional exponent), or first when there is none.
const char* MatchGeneral(const char* first, const char* last) {
    const char* c = first;
    if (c != last && *c == '-') {
        ++c;
    }
    if (StartsWithNoCase(c, last, "infinity")) {
        return c + 8;
    }
    if (StartsWithNoCase(c, last, "inf")) {
        return c + 3;
    }
    if (StartsWithNoCase(c, last, "nan")) {
        c += 3;
        if (c != last && *c == '(') {
            const char* close = c + 1;
            while (close != last && (IsDigit(*close) || *close == '_' || (*close >= 'a' && *close <= 'z') ||
                                     (*close >= 'A' && *close <= 'Z'))) {
                ++close;
            }
            if (close != last && *close == ')') {
                return close + 1;
            }
        }
        return c;
    }
    bool anyDigit = false;
    while (c != last && IsDigit(*c)) {
        ++c;
        anyDigit = true;
    }
    if (c != last && *c == '.') {
        ++c;
        while (c != last && IsDigit(*c)) {
            ++c;
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return first;
    }
    if (c != last && (*c == 'e' || *c == 'E')) {
        const char* e = c + 1;
        if (e != last && (*e == '+' || *e == '-')) {
            ++e;
        }
        if (e != last && IsDigit(*e)) {
            while (e != last && IsDigit(*e)) {
                ++e;
            }
            c = e;
        }
    }
    return c;
}

template <typename T> std::from_chars_result ReadGeneral(const char* first, const char* last, T& value) {
    const char* end = MatchGeneral(first, last);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    // strtod needs a terminated string and must not read past the match; short numbers, the usual
    // ones, are copied without allocating.
    const auto length = static_cast<std::size_t>(end - first);
    char local[64];
    std::string heap;
    char* text = local;
    if (length >= sizeof local) {
        heap.assign(first, end);
        text = heap.data();
    } else {
        std::memcpy(local, first, length);
        local[length] = '\0';
    }
    errno = 0;
    char* stop = nullptr;
    T read;
    if constexpr (std::is_same_v<T, float>) {
        read = std::strtof(text, &stop);
    } else {
        read = std::strtod(text, &stop);
    }
    if (stop != text + length) {
        return {first, std::errc::invalid_argument};
    }
    // Overflow and underflow to zero are out of range; a subnormal result is a value like any other.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}

} // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
    return WriteShortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    return WriteShortest(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return ReadGeneral(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return ReadGeneral(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    const char* pattern = format == std::chars_format::scientific ? "%.*e"
                          : format == std::chars_format::fixed    ? "%.*f"
                                                                  : "%.*g";
    // %.*f of a large value is long: measure first, and write through a buffer with room for
    // snprintf's terminator.
    const int length = std::snprintf(nullptr, 0, pattern, precision, value);
    if (length < 0 || length > last - first) {
        return {last, std::errc::value_too_large};
    }
    // Numbers shown on screen are short and are written without allocating.
    char local[64];
    std::string heap;
    char* text = local;
    if (static_cast<std::size_t>(length) >= sizeof local) {
        heap.resize(static_cast<std::size_t>(length) + 1);
        text = heap.data();
    }
    std::snprintf(text, static_cast<std::size_t>(length) + 1, pattern, precision, value);
    return Copy(first, last, text, static_cast<std::size_t>(length));
}

} // namespace FloatCharsPortable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}

#else

std::to_chars_result ToChars(char* first, char* last, double value) {
    return FloatCharsPortable::ToChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return FloatCharsPortable::ToChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return FloatCharsPortable::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return FloatCharsPortable::FromChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return FloatCharsPortable::ToChars(first, last, value, format, precision);
}

#endif

} // namespace Engine
