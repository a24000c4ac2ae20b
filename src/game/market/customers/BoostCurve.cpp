#include "game/market/customers/BoostCurve.h"

namespace Larkspur::Market::Customers {

float BoostCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        if (time < next.time) {
            const Key& previous = keys[i - 1];
            const float span = next.time - previous.time;
            if (span <= 0) {
                return next.value;
            }
            const float fraction = (time - previous.time) / span;
            return previous.value + (next.value - previous.value) * fraction;
        }
    }
    return keys.back().value;
}

} // namespace Larkspur::Market::Customers
