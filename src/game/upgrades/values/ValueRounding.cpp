/*
 * Rounds by dividing by the step, rounding the quotient and multiplying back: 57 with step 10
 * becomes 50 under Floor and 60 under Ceil.
 */
#include "game/upgrades/values/ValueRounding.h"

#include <cmath>

namespace Larkspur::Upgrades::Values {

double ValueRoundingExtensions::RoundValue(ValueRounding rounding, double value, double roundTo) {
    if (rounding == ValueRounding::None) {
        return value;
    }
    // Tested after None, which must return the value whatever the step, and before the division.
    if (roundTo == 0) {
        return 0;
    }
    const double q = value / roundTo;
    switch (rounding) {
    case ValueRounding::Floor:
        return std::floor(q) * roundTo;
    case ValueRounding::Ceil:
        return std::ceil(q) * roundTo;
    case ValueRounding::Round:
        return std::nearbyint(q) * roundTo; // the default rounding mode sends halves to even
    case ValueRounding::None:
        break;
    }
    return value;
}

} // namespace Larkspur::Upgrades::Values
