// How a grown curve entry is rounded, and to what step.
#pragma once

#include <cmath>
#include <cstdint>

namespace Larkspur::Upgrades::Values {

enum class ValueRounding { None = 0, Round = 1, Ceil = 2, Floor = 3 };

class ValueRoundingExtensions {
public:
    // Rounds value to a multiple of roundTo; Round sends exact halves to the even multiple. A step of
    // 0 rounds everything to 0 (except with None, which never changes the value).
    //
    // Inline, with the rounding done through integer conversion where that is exact: a curve walk
    // rounds once per level, and a library call per level dominated long walks.
    static double RoundValue(ValueRounding rounding, double value, double roundTo) {
        if (rounding == ValueRounding::None) {
            return value;
        }
        if (roundTo == 0) {
            return 0;
        }
        // A step of 1 is the common case; dividing and multiplying by 1 are exact, so skip them.
        const double q = roundTo == 1 ? value : value / roundTo;
        if (roundTo == 1) {
            switch (rounding) {
            case ValueRounding::Floor:
                return Floor(q);
            case ValueRounding::Ceil:
                return -Floor(-q);
            case ValueRounding::Round:
                return std::nearbyint(q);
            case ValueRounding::None:
                break;
            }
            return value;
        }
        switch (rounding) {
        case ValueRounding::Floor:
            return Floor(q) * roundTo;
        case ValueRounding::Ceil:
            return -Floor(-q) * roundTo;
        case ValueRounding::Round:
            return std::nearbyint(q) * roundTo; // the default rounding mode sends halves to even
        case ValueRounding::None:
            break;
        }
        return value;
    }

private:
    // Exactly std::floor: below 2^52 in magnitude the truncation to an integer is exact, and from
    // there on every double is already an integer (NaN and infinities pass through).
    static double Floor(double q) {
        if (!(std::fabs(q) < 4503599627370496.0)) {
            return q;
        }
        const double t = static_cast<double>(static_cast<std::int64_t>(q));
        return t > q ? t - 1 : t;
    }
};

} // namespace Larkspur::Upgrades::Values
