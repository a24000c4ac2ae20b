#include "game/economy/DecimalFormat.h"

#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Larkspur::Economy {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kFractionDigits = 2;

std::size_t WriteLiteral(char* out, const char* text) noexcept {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return length;
}

} // namespace

std::size_t WriteFixed2(double value, char* out) noexcept {
    if (std::isnan(value)) {
        return WriteLiteral(out, "NaN");
    }
    if (std::isinf(value)) {
        return WriteLiteral(out, value > 0 ? "Infinity" : "-Infinity");
    }

    char* p = out;
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    if (value == 0.0) {
        *p++ = '0';
        return static_cast<std::size_t>(p - out);
    }

    // "d.dddddddddddddde[+-]xxx": exactly 15 significant digits, correctly rounded.
    char sci[32];
    const auto sciEnd =
        Engine::ToChars(sci, sci + sizeof sci, value, std::chars_format::scientific, kSignificantDigits - 1)
            .ptr;

    char digits[kSignificantDigits];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, kSignificantDigits - 1);

    const char* e = sci + 2 + (kSignificantDigits - 1) + 1; // first char after 'e'
    const bool negativeExponent = *e == '-';
    int exponent = 0;
    for (++e; e != sciEnd; ++e) {
        exponent = exponent * 10 + (*e - '0');
    }
    if (negativeExponent) {
        exponent = -exponent;
    }

    // digits[i] has weight 10^(exponent - i); intDigits of them sit left of the decimal point.
    int intDigits = exponent + 1;
    int count = kSignificantDigits;
    const int keep = intDigits + kFractionDigits; // digits down to the 10^-2 place
    if (keep < kSignificantDigits) {
        if (keep < 0) {
            count = 0; // below 0.001: nothing survives
        } else if (digits[keep] >= '5') {
            int i = keep;
            while (i > 0 && digits[i - 1] == '9') {
                --i;
            }
            if (i > 0) {
                ++digits[i - 1];
                count = i;
            } else {
                // All kept digits were nines (or there were none): the carry makes a new leading 1.
                digits[0] = '1';
                count = 1;
                ++intDigits;
            }
        } else {
            count = keep;
        }
    }
    while (count > 0 && digits[count - 1] == '0') {
        --count;
    }
    if (count == 0) {
        *p++ = '0';
        return static_cast<std::size_t>(p - out);
    }

    if (intDigits <= 0) {
        *p++ = '0';
    } else {
        // Past the 15 significant digits the integer part is padded with zeros.
        const int copied = intDigits < count ? intDigits : count;
        std::memcpy(p, digits, static_cast<std::size_t>(copied));
        p += copied;
        std::memset(p, '0', static_cast<std::size_t>(intDigits - copied));
        p += intDigits - copied;
    }
    if (count > intDigits) {
        *p++ = '.';
        for (int pos = intDigits; pos < count; ++pos) {
            *p++ = pos < 0 ? '0' : digits[pos];
        }
    }
    return static_cast<std::size_t>(p - out);
}

std::string FormatFixed2(double value) {
    char buffer[kMaxFixed2Length];
    return std::string(buffer, WriteFixed2(value, buffer));
}

} // namespace Larkspur::Economy
