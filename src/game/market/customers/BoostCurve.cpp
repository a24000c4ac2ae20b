/*
 * Evaluates a piecewise linear curve by scanning its keys in order, and describes the curve and
 * its keys to the content system.
 */
#include "game/market/customers/BoostCurve.h"

#include "engine/content/TypeDescription.h"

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
        // The comparison is strict, so past the first key, two keys sharing a time make a step:
        // the later one's value applies from that time on.
        if (time < next.time) {
            const Key& previous = keys[i - 1];
            const float span = next.time - previous.time;
            if (span <= 0) {
                return next.value;
            }
            // For keys (0, 2) and (3, 1), time 1.5 gives fraction 0.5 and the value 1.5.
            const float fraction = (time - previous.time) / span;
            return previous.value + (next.value - previous.value) * fraction;
        }
    }
    return keys.back().value;
}

void BoostCurve::Key::Describe(Engine::Content::TypeDescription<BoostCurve::Key>& d) {
    d.Field("time", &BoostCurve::Key::time);
    d.Field("value", &BoostCurve::Key::value);
}

void BoostCurve::Describe(Engine::Content::TypeDescription<BoostCurve>& d) {
    d.Field("keys", &BoostCurve::keys);
}

} // namespace Larkspur::Market::Customers
