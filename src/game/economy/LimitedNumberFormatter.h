#pragma once

#include "game/economy/INumberFormatter.h"

#include <memory>
#include <string>

namespace Larkspur::Economy {

// Leaves small values readable in full and hands the rest to another formatter: below
// startFormattingAtNumber the value is written with "0.##", from there on the inner formatter
// decides.
class LimitedNumberFormatter final : public INumberFormatter {
public:
    // Throws std::invalid_argument when innerNumberFormatter is null.
    LimitedNumberFormatter(std::shared_ptr<const INumberFormatter> innerNumberFormatter,
                           double startFormattingAtNumber);

    std::string FormatValue(double value) const override;

private:
    std::shared_ptr<const INumberFormatter> innerNumberFormatter;
    double startFormattingAtNumber;
};

} // namespace Larkspur::Economy
