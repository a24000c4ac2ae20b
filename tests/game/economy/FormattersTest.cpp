#include "game/economy/Formatters.h"

#include "engine/core/FloatChars.h"
#include "game/economy/AliasNumberFormatter.h"
#include "game/economy/DecimalFormat.h"
#include "game/economy/LimitedNumberFormatter.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Larkspur::Economy {
namespace {

struct Case {
    double value;
    std::string expected;
};

// Exact decimal parse, independent of the code under test.
double PowerOfTen(int power) {
    const std::string text = "1e" + std::to_string(power);
    double value = 0.0;
    Engine::FromChars(text.data(), text.data() + text.size(), value);
    return value;
}

// `head`, then `zeros` zero digits, then `tail`: the long expected strings of wide mantissas.
std::string Padded(const std::string& head, std::size_t zeros, const std::string& tail = "") {
    std::string text = head;
    text.append(zeros, '0');
    text += tail;
    return text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

TEST(FormattersTest, NumberFormatterMatchesTheExampleTable) {
    const std::vector<Case> cases = {
        {0, "0"},       {999.99, "999.99"}, {1000, "1000"},    {9999.5, "9999.5"}, {9999.999, "10000"},
        {10000, "10K"}, {12345, "12.35K"},  {999999, "1000K"}, {1000000, "1M"},    {1.5e15, "1.5Qa"},
        {1e33, "1Dc"},  {1e96, "1000Tg"},   {1e303, "1Ct"},    {1e305, "100Ct"},   {-20000, "-20000"},
    };
    const INumberFormatter& formatter = Formatters::NumberFormatter();
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(formatter.FormatValue(value), expected) << "value " << value;
    }
}

TEST(FormattersTest, NumberFormatterIsOneSharedInstance) {
    EXPECT_EQ(&Formatters::NumberFormatter(), &Formatters::NumberFormatter());
}

TEST(DecimalFormatTest, RoundsTheFifteenDigitFormAtTheSecondDecimal) {
    const std::vector<Case> cases = {
        // Layout: trailing fractional zeros and a bare point vanish, leading fraction zeros stay.
        {0.0, "0"},
        {1.0, "1"},
        {2.5, "2.5"},
        {1.10, "1.1"},
        {0.07, "0.07"},
        {0.1 + 0.2, "0.3"},
        // Halves go away from zero, judged on the 15-digit form: the stored 2.675, 1.005 and 0.015
        // all sit just below the half, but their 15-digit forms end in exactly 5.
        {0.125, "0.13"},
        {2.675, "2.68"},
        {1.005, "1.01"},
        {0.015, "0.02"},
        {0.005, "0.01"},
        {std::nextafter(0.125, 0.0), "0.13"},
        // Just below a half, with the difference visible within 15 digits.
        {2.67499999, "2.67"},
        {1.0049999999999, "1"},
        {0.0049, "0"},
        {0.001, "0"},
        // Carries through nines, up to a new leading digit.
        {1.999, "2"},
        {0.995, "1"},
        {99.995, "100"},
        {9999.999, "10000"},
        // Wide integer parts: 15 significant digits, then zero padding.
        {123456789012.345, "123456789012.35"},
        {12345678901234.5, "12345678901234.5"},
        {123456789012345.67, "123456789012346"},
        {1e20, Padded("1", 20)},
        {1234567890123456789.0, "1234567890123460000"},
        {kMax, Padded("179769313486232", 294)},
        {kTiny, "0"},
        // Negatives mirror positives; a negative that rounds to zero keeps its sign ("-0").
        {-0.125, "-0.13"},
        {-2.675, "-2.68"},
        {-1.005, "-1.01"},
        {-0.005, "-0.01"},
        {-9999.999, "-10000"},
        {-1e20, Padded("-1", 20)},
        {-0.001, "-0"},
        {-kTiny, "-0"},
        {-0.0, "-0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(FormatFixed2(value), expected) << "value " << value;
    }
}

TEST(DecimalFormatTest, NonFiniteValuesUseTheirNames) {
    const std::vector<Case> cases = {
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(FormatFixed2(value), expected) << "value " << value;
    }
}

TEST(FormattersTest, NumberFormatterSurvivesNonFiniteValues) {
    const INumberFormatter& formatter = Formatters::NumberFormatter();
    EXPECT_EQ(formatter.FormatValue(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(formatter.FormatValue(-kInf), "-Infinity");
    // +inf clears every threshold and inf / 1e303 is still inf.
    EXPECT_EQ(formatter.FormatValue(kInf), "InfinityCt");
}

TEST(AliasNumberFormatterTest, EveryPowerOfTenStartsItsSuffix) {
    struct Alias {
        int power;
        const char* suffix;
    };
    const std::vector<Alias> aliases = {
        {3, "K"},     {6, "M"},     {9, "B"},     {12, "T"},    {15, "Qa"},   {18, "Qi"},   {21, "Sx"},
        {24, "Sp"},   {27, "Oc"},   {30, "N"},    {33, "Dc"},   {36, "UDc"},  {39, "DDc"},  {42, "TDc"},
        {45, "QaDc"}, {48, "QiDc"}, {51, "SxDc"}, {54, "SpDc"}, {57, "OcDc"}, {60, "NDc"},  {63, "Vi"},
        {66, "UVi"},  {69, "DVi"},  {72, "TVi"},  {75, "QaVi"}, {78, "QiVi"}, {81, "SxVi"}, {84, "SpVi"},
        {87, "OVi"},  {90, "NVi"},  {93, "Tg"},   {123, "Qd"},  {153, "Qq"},  {183, "Sg"},  {213, "St"},
        {243, "Og"},  {273, "Ng"},  {303, "Ct"},
    };
    ASSERT_EQ(aliases.size(), 38u);

    const AliasNumberFormatter formatter;
    int previousPower = 0;
    std::string previousSuffix;
    for (const auto& [power, suffix] : aliases) {
        const double boundary = PowerOfTen(power);
        EXPECT_EQ(formatter.FormatValue(boundary), std::string("1") + suffix) << "10^" << power;

        // One ulp below the boundary the previous suffix still applies. The quotient is within
        // a few ulps of 10^(power - previousPower), so its 15-digit form is exactly that power.
        const double below = std::nextafter(boundary, 0.0);
        const std::string expectedBelow =
            Padded("1", static_cast<std::size_t>(power - previousPower), previousSuffix);
        EXPECT_EQ(formatter.FormatValue(below), expectedBelow) << "just below 10^" << power;

        previousPower = power;
        previousSuffix = suffix;
    }
}

TEST(AliasNumberFormatterTest, ScalesByTheLargestThresholdNotAboveTheValue) {
    const std::vector<Case> cases = {
        {999.99, "999.99"},
        {1000, "1K"},
        {1500, "1.5K"},
        {999999, "1000K"},
        {1234567, "1.23M"},
        {0.5, "0.5"},
        // Nothing between Tg and Qd: the mantissa grows to 30 integer digits.
        {1e96, "1000Tg"},
        {1e122, Padded("1", 29, "Tg")},
        // Nothing above Ct either.
        {1e308, "100000Ct"},
        {kMax, "179769.31Ct"},
        // Negative values never get a suffix.
        {-5000, "-5000"},
        {-1e300, Padded("-1", 300)},
    };
    const AliasNumberFormatter formatter;
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(formatter.FormatValue(value), expected) << "value " << value;
    }
}

class TaggingFormatter final : public INumberFormatter {
public:
    std::string FormatValue(double value) const override { return "inner(" + FormatFixed2(value) + ")"; }
};

TEST(LimitedNumberFormatterTest, DelegatesFromTheLimitOnwards) {
    const LimitedNumberFormatter formatter(std::make_shared<TaggingFormatter>(), 500.0);
    const std::vector<Case> cases = {
        {499.994, "499.99"},
        {499.995, "500"}, // rounds up to the limit but is still below it
        {std::nextafter(500.0, 0.0), "500"},
        {500.0, "inner(500)"},
        {12345.678, "inner(12345.68)"},
        {-1e300, Padded("-1", 300)},
        {-kInf, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "inner(NaN)"},
        {kInf, "inner(Infinity)"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(formatter.FormatValue(value), expected) << "value " << value;
    }
}

TEST(LimitedNumberFormatterTest, RejectsAMissingInnerFormatter) {
    EXPECT_THROW(LimitedNumberFormatter(nullptr, 10000.0), std::invalid_argument);
}

} // namespace
} // namespace Larkspur::Economy
