// How a grown curve entry is rounded, and to what step.
#pragma once

namespace Larkspur::Upgrades::Values {

enum class ValueRounding { None = 0, Round = 1, Ceil = 2, Floor = 3 };

class ValueRoundingExtensions {
public:
    // Rounds value to a multiple of roundTo; Round sends exact halves to the even multiple. A step of
    // 0 rounds everything to 0 (except with None, which never changes the value).
    static double RoundValue(ValueRounding rounding, double value, double roundTo);
};

} // namespace Larkspur::Upgrades::Values
