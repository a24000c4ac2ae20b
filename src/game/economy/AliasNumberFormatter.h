#pragma once

#include "game/economy/INumberFormatter.h"

#include <string>
#include <utility>
#include <vector>

namespace Larkspur::Economy {

// Short-scale suffixes: 1234567 -> "1.23M". A value at or above 10^3 is divided by the largest
// power of ten in the table that does not exceed it and gets that power's suffix; anything below
// 1000 (every negative value included) is written as is. Past 10^303 ("Ct") the mantissa just
// keeps growing.
class AliasNumberFormatter final : public INumberFormatter {
public:
    AliasNumberFormatter();

    std::string FormatValue(double value) const override;

private:
    // (power of ten, suffix), ascending.
    std::vector<std::pair<int, std::string>> powerToAlias;
    // (the double nearest to 10^power, suffix), in the same order as powerToAlias.
    std::vector<std::pair<double, std::string>> cachedPowers;
};

} // namespace Larkspur::Economy
