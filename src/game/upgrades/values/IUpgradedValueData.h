// A curve of numbers indexed by level 0, 1, 2, ...: an upgrade's value or cost per level.
#pragma once

#include <limits>

namespace Larkspur::Upgrades::Values {

class IUpgradedValueData {
public:
    virtual ~IUpgradedValueData() = default;
    // The sum of the entries from startingLevel (inclusive) to targetLevel (exclusive).
    virtual double CalculateValueSum(int startingLevel, int targetLevel) const = 0;
};

class UpgradedValueExtensions {
public:
    // Entry currentLevel of the curve; 0 for the last int, which has no next level to end at.
    static double GetNextLevelValue(const IUpgradedValueData& data, int currentLevel) {
        return currentLevel < std::numeric_limits<int>::max()
                   ? data.CalculateValueSum(currentLevel, currentLevel + 1)
                   : 0;
    }
};

} // namespace Larkspur::Upgrades::Values
