// BoostCurve: an authored curve of a value over time, used for the shapes of the tap boosts (an
// interaction speed multiplier falling from 2 to 1 over 3 seconds, a walking-speed bonus falling
// from 2 to 0). Keys are (time, value) pairs in ascending time; the value between two keys is
// interpolated linearly, and before the first key or after the last it holds that key's value.
// An empty curve is 0 everywhere and lasts 0 seconds.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"

#include <initializer_list>
#include <vector>

namespace Larkspur::Market::Customers {

struct BoostCurve {
    static void Describe(Engine::Content::TypeDescription<BoostCurve>& d);

    struct Key {
        static void Describe(Engine::Content::TypeDescription<Key>& d);

        float time = 0;
        float value = 0;
    };

    // Authored, in ascending time.
    std::vector<Key> keys;

    BoostCurve() = default;
    BoostCurve(std::initializer_list<Key> initialKeys) : keys(initialKeys) {}
    // A straight line from (0, from) to (duration, to).
    static BoostCurve Linear(float from, float to, float duration) {
        return BoostCurve{{0, from}, {duration, to}};
    }

    float Evaluate(float time) const;
    // The time of the last key (0 without keys).
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

} // namespace Larkspur::Market::Customers
