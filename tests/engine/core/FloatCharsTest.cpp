/*
 * Checks conversion between floating-point numbers and text for two implementations, the one
 * selected for the build and the portable one. The parameterized tests run once for each, through
 * Write and Read or a direct choice on GetParam(), and share the same expectations, so the two
 * must agree. Tables fix the notation, the stopping point and the error results; sweeps over
 * powers of two and random bit patterns check that text reads back to identical bits. Integer
 * conversion is tested separately, without the parameter.
 */
#include "engine/core/FloatChars.h"

#include "support/BitCast.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace Engine {
namespace {

// Both the function the code calls and the portable one it falls back to, so that both builds
// check the fallback, and the desktop also checks it against its standard library.
enum class Implementation { Selected, Portable };

// Builds the string from the returned end pointer, as no terminator is promised in the buffer.
// Passing MaxFloatChars as the size also checks that the constant is large enough for the values
// written here.
template <typename T> std::string Write(Implementation implementation, T value) {
    char text[MaxFloatChars];
    const auto result = implementation == Implementation::Selected
                            ? ToChars(text, text + sizeof text, value)
                            : FloatCharsPortable::ToChars(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(text, result.ptr);
}

// Hands back the raw result and leaves value to the implementation, so callers can preset it and
// see whether a failed read touched it.
template <typename T>
std::from_chars_result Read(Implementation implementation, std::string_view text, T& value) {
    return implementation == Implementation::Selected
               ? FromChars(text.data(), text.data() + text.size(), value)
               : FloatCharsPortable::FromChars(text.data(), text.data() + text.size(), value);
}

class FloatCharsTest : public testing::TestWithParam<Implementation> {};

// The generator's names become part of the test names, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Implementations, FloatCharsTest,
                         testing::Values(Implementation::Selected, Implementation::Portable),
                         [](const auto& paramInfo) {
                             return paramInfo.param == Implementation::Selected ? "Selected" : "Portable";
                         });

struct DoubleCase {
    double value;
    std::string_view text;
};

TEST_P(FloatCharsTest, WritesShortestDoubleTextInTheShorterNotation) {
    // The shortest digits that read back are written in fixed or scientific notation, whichever is
    // shorter, with fixed winning a tie. So 0.001 stays fixed against "1e-03" at five characters
    // each, while 0.0001 needs six and becomes "1e-04". Large integers in fixed notation show
    // their exact digits: 123456789012345680000.0 ends in 683968, not in padding zeros.
    const DoubleCase cases[] = {
        {0.1, "0.1"},
        {100, "100"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1e22, "1e+22"},
        {1e16, "1e+16"},
        {123456789012345680000.0, "123456789012345683968"},
        {36028797018963968.0, "36028797018963968"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1.0 / 3.0, "0.3333333333333333"},
        {5e-324, "5e-324"},
        {2.2250738585072014e-308, "2.2250738585072014e-308"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
        {std::ldexp(1.0, -1074 + 1), "1e-323"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(GetParam(), c.value), c.text) << c.text;
    }
}

TEST_P(FloatCharsTest, WritesShortestFloatText) {
    // Shortest is measured at float precision: 0.1f gives "0.1", whereas the same value widened to
    // double would need many more digits to read back.
    const struct {
        float value;
        std::string_view text;
    } cases[] = {
        {0.1f, "0.1"},     {16777216.0f, "16777216"},          {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"}, {1.17549435e-38f, "1.1754944e-38"}, {0x1.5c87fap-84f, "7.038531e-26"},
        {-1.25f, "-1.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(GetParam(), c.value), c.text) << c.text;
    }
}

// Every power of two has the narrower rounding interval below it, where the nearest short
// decimal may not read back while the one above does; random bit patterns cover the rest.
TEST_P(FloatCharsTest, DoubleTextReadsBackToTheSameBits) {
    // A fixed seed makes a failing value turn up again on the next run.
    std::mt19937_64 random(20261223);
    std::vector<double> values;
    // From the smallest subnormal, 2^-1074, to the largest finite power of two, 2^1023.
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        values.push_back(std::ldexp(1.0, exponent));
    }
    for (int i = 0; i < 20000; ++i) {
        const double value = Engine::Testing::BitCast<double>(random());
        // Random bits also form infinities and NaNs; a NaN's payload is not in its text, so it
        // could not read back bit for bit.
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    for (const double value : values) {
        const std::string text = Write(GetParam(), value);
        double back = 0;
        const auto result = Read(GetParam(), text, back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        // The reader must consume the whole text; stopping early could hide a stray character at
        // the end.
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        // Bits are compared because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        ASSERT_EQ(Engine::Testing::BitCast<std::uint64_t>(back),
                  Engine::Testing::BitCast<std::uint64_t>(value))
            << text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // Where the standard library can write doubles, the text must match its output exactly.
        // Reading back alone would also accept a longer text or the other notation.
        char expected[MaxFloatChars];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        ASSERT_EQ(text, std::string(expected, end));
#endif
    }
}

TEST_P(FloatCharsTest, FloatTextReadsBackToTheSameBits) {
    std::mt19937 random(20261223);
    std::vector<float> values;
    // The float range of powers, from the smallest subnormal 2^-149 to 2^127.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        values.push_back(std::ldexp(1.0f, exponent));
    }
    for (int i = 0; i < 20000; ++i) {
        // The generator's result type may be wider than 32 bits, so the cast brings it to the size
        // of a float before the bits are reinterpreted.
        const float value = Engine::Testing::BitCast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    for (const float value : values) {
        const std::string text = Write(GetParam(), value);
        float back = 0;
        ASSERT_EQ(Read(GetParam(), text, back).ec, std::errc()) << text;
        ASSERT_EQ(Engine::Testing::BitCast<std::uint32_t>(back),
                  Engine::Testing::BitCast<std::uint32_t>(value))
            << text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        char expected[MaxFloatChars];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        ASSERT_EQ(text, std::string(expected, end));
#endif
    }
}

TEST_P(FloatCharsTest, ReadsTheGeneralFormatAndStopsWhereItEnds) {
    // An incomplete tail is left unread rather than refused: "1e" yields 1 and stops before the e,
    // and "0x10" yields 0 and stops at the x. Out of range consumes the whole number but leaves
    // the output alone, so "1e400" uses 5 characters and keeps -7. Invalid text consumes nothing,
    // which includes a leading plus or space.
    const struct {
        std::string_view text;
        std::errc error;
        std::size_t used;
        double value; // the output's value afterwards; it starts as -7
    } cases[] = {
        {"2.5", std::errc(), 3, 2.5},
        {"-0.125e2", std::errc(), 8, -12.5},
        {"1e", std::errc(), 1, 1},
        {"1e+", std::errc(), 1, 1},
        {"7.5,", std::errc(), 3, 7.5},
        {"0x10", std::errc(), 1, 0},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5},
        {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
        {"-Infinity", std::errc(), 9, -std::numeric_limits<double>::infinity()},
        {"4.9e-324", std::errc(), 8, 5e-324},
        {"1e400", std::errc::result_out_of_range, 5, -7},
        {"-1e400", std::errc::result_out_of_range, 6, -7},
        {"1e-400", std::errc::result_out_of_range, 6, -7},
        {"+1", std::errc::invalid_argument, 0, -7},
        {" 1", std::errc::invalid_argument, 0, -7},
        {"", std::errc::invalid_argument, 0, -7},
        {"-", std::errc::invalid_argument, 0, -7},
        {".", std::errc::invalid_argument, 0, -7},
        {"e5", std::errc::invalid_argument, 0, -7},
    };
    for (const auto& c : cases) {
        // -7 is not the value of any text in the table, so finding it afterwards proves that
        // nothing was stored.
        double value = -7;
        const auto result = Read(GetParam(), c.text, value);
        EXPECT_EQ(result.ec, c.error) << c.text;
        EXPECT_EQ(result.ptr - c.text.data(), static_cast<std::ptrdiff_t>(c.used)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // NaN does not compare equal to itself, so it cannot be a row in the table.
    double nan = 0;
    EXPECT_EQ(Read(GetParam(), "nan", nan).ec, std::errc());
    EXPECT_TRUE(std::isnan(nan));
}

TEST_P(FloatCharsTest, ReadsOnlyUpToTheGivenEnd) {
    // The digits go on past the given end, so a reader that looks for a terminator instead of the
    // end pointer would return 12345.
    const std::string_view text = "12345";
    double value = 0;
    const auto result = GetParam() == Implementation::Selected
                            ? FromChars(text.data(), text.data() + 2, value)
                            : FloatCharsPortable::FromChars(text.data(), text.data() + 2, value);
    EXPECT_EQ(result.ptr, text.data() + 2);
    EXPECT_EQ(value, 12);
}

TEST_P(FloatCharsTest, RefusesABufferTooSmall) {
    // "0.125" takes five characters, one more than fits. The error must come with the end of the
    // buffer as pointer, not with the position reached.
    char text[4];
    const auto result = GetParam() == Implementation::Selected
                            ? ToChars(text, text + sizeof text, 0.125)
                            : FloatCharsPortable::ToChars(text, text + sizeof text, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

TEST_P(FloatCharsTest, WritesAGivenPrecisionAsPrintfDoes) {
    const struct {
        double value;
        std::chars_format format;
        int precision;
        std::string_view text;
    } cases[] = {
        {1234.5678, std::chars_format::scientific, 14, "1.23456780000000e+03"},
        {-0.000123456, std::chars_format::scientific, 2, "-1.23e-04"},
        {2.5, std::chars_format::fixed, 0, "2"},
        {1e21, std::chars_format::fixed, 1, "1000000000000000000000.0"},
        {0.1, std::chars_format::general, 17, "0.10000000000000001"},
        {std::numeric_limits<double>::infinity(), std::chars_format::scientific, 3, "inf"},
    };
    for (const auto& c : cases) {
        char text[40];
        const auto result =
            GetParam() == Implementation::Selected
                ? ToChars(text, text + sizeof text, c.value, c.format, c.precision)
                : FloatCharsPortable::ToChars(text, text + sizeof text, c.value, c.format, c.precision);
        ASSERT_EQ(result.ec, std::errc()) << c.text;
        EXPECT_EQ(std::string(text, result.ptr), c.text);
    }
    // Exactly as long as the room, which leaves none for snprintf's terminator.
    char exact[8];
    // "1.50e+00" is eight characters. snprintf given the same eight bytes would keep one for its
    // terminator and cut the text, so the result has to fit without that byte, and a room of seven
    // must still be refused.
    const auto fits =
        FloatCharsPortable::ToChars(exact, exact + sizeof exact, 1.5, std::chars_format::scientific, 2);
    ASSERT_EQ(fits.ec, std::errc());
    EXPECT_EQ(std::string(exact, fits.ptr), "1.50e+00");
    const auto tooLong = FloatCharsPortable::ToChars(exact, exact + 7, 1.5, std::chars_format::scientific, 2);
    EXPECT_EQ(tooLong.ec, std::errc::value_too_large);
}

TEST(FloatCharsIntegerTest, IntegersGoToTheStandardFunctions) {
    char text[16];
    const auto written = ToChars(text, text + sizeof text, -40321);
    EXPECT_EQ(std::string(text, written.ptr), "-40321");
    long long value = 0;
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would return
    // ...992.
    const std::string_view big = "9007199254740993";
    EXPECT_EQ(FromChars(big.data(), big.data() + big.size(), value).ec, std::errc());
    EXPECT_EQ(value, 9007199254740993LL);
}

} // namespace
} // namespace Engine
