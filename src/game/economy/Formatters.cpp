/*
 * Pairs each notation with a formatter that starts at kStartAliasingAt, and picks one by a
 * process-wide setting. Scientific and engineering share a class and differ only in the exponent
 * step, 1 or 3. A reference already handed out keeps its notation, so callers ask again after
 * SetNotation.
 */
#include "game/economy/Formatters.h"

#include "game/economy/AliasNumberFormatter.h"
#include "game/economy/DecimalFormat.h"
#include "game/economy/LimitedNumberFormatter.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <string>

namespace Larkspur::Economy {

namespace {

constexpr double kStartAliasingAt = 10000.0;

// Relaxed access is enough, because no other data is published together with this value.
std::atomic<Notation> currentNotation{Notation::Suffixes};

// A mantissa with up to two decimals and a power of ten: "1.23e4"; the engineering form keeps the
// exponent a multiple of three ("12.3e3").
class ExponentNumberFormatter final : public INumberFormatter {
public:
    explicit ExponentNumberFormatter(int exponentStep) : step(exponentStep) {}

    std::string FormatValue(double value) const override {
        // These have no usable logarithm: log10 of zero is minus infinity, which cannot be
        // converted to an int.
        if (!std::isfinite(value) || value == 0) {
            return FormatFixed2(value);
        }
        int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // Lowers the exponent to a multiple of step. Adding step keeps the remainder from being
        // negative: for -2 and step 3 it is 1, giving -3.
        exponent -= ((exponent % step) + step) % step;
        // Rounded before the limit test so that a carry is noticed: with step 3, 999999 gives
        // 999.999, then 1000, and ends as "1e6".
        double mantissa = std::round(value / std::pow(10.0, exponent) * 100.0) / 100.0;
        if (std::fabs(mantissa) >= std::pow(10.0, step)) { // 9.999e4 rounds up to 10e4: 1e5
            mantissa /= std::pow(10.0, step);
            exponent += step;
        }
        return FormatFixed2(mantissa) + "e" + std::to_string(exponent);
    }

private:
    int step;
};

} // namespace

const INumberFormatter& Formatters::NumberFormatter() {
    // Static, so the returned references stay valid after the call.
    static const LimitedNumberFormatter suffixes(std::make_shared<const AliasNumberFormatter>(),
                                                 kStartAliasingAt);
    static const LimitedNumberFormatter scientific(std::make_shared<const ExponentNumberFormatter>(1),
                                                   kStartAliasingAt);
    static const LimitedNumberFormatter engineering(std::make_shared<const ExponentNumberFormatter>(3),
                                                    kStartAliasingAt);
    switch (currentNotation.load(std::memory_order_relaxed)) {
    case Notation::Scientific:
        return scientific;
    case Notation::Engineering:
        return engineering;
    case Notation::Suffixes:
        break;
    }
    return suffixes;
}

void Formatters::SetNotation(Notation notation) {
    currentNotation.store(notation, std::memory_order_relaxed);
}

Notation Formatters::CurrentNotation() {
    return currentNotation.load(std::memory_order_relaxed);
}

} // namespace Larkspur::Economy
