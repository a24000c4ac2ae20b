#pragma once

#include <string>

namespace Larkspur::Economy {

// Turns an in-game quantity (money, stock, prices) into the short text shown to the player.
class INumberFormatter {
public:
    virtual ~INumberFormatter() = default;

    virtual std::string FormatValue(double value) const = 0;
};

} // namespace Larkspur::Economy
