#include "game/economy/LimitedNumberFormatter.h"

#include "game/economy/DecimalFormat.h"

#include <stdexcept>
#include <utility>

namespace Larkspur::Economy {

LimitedNumberFormatter::LimitedNumberFormatter(std::shared_ptr<const INumberFormatter> inner, double startAt)
    : innerNumberFormatter(std::move(inner)), startFormattingAtNumber(startAt) {
    if (this->innerNumberFormatter == nullptr) {
        throw std::invalid_argument("LimitedNumberFormatter needs an inner formatter");
    }
}

std::string LimitedNumberFormatter::FormatValue(double value) const {
    // NaN fails the comparison and goes to the inner formatter, like any value at the limit.
    if (value < startFormattingAtNumber) {
        return FormatFixed2(value);
    }
    return innerNumberFormatter->FormatValue(value);
}

} // namespace Larkspur::Economy
