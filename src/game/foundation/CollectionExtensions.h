// Small collection operations used across the game: apply to each, and pick one at random with the
// World's random source (the type's empty value for an empty collection).
#pragma once

#include "engine/World.h"

#include <span>
#include <vector>

namespace Orlo::Modules::CollectionUtils {

class CollectionExtensions {
public:
    template <class T, class F> static void ForEach(std::span<T> items, F&& action) {
        for (T& item : items) {
            action(item);
        }
    }
    template <class T, class F> static void ForEach(std::vector<T>& items, F&& action) {
        ForEach(std::span<T>(items), std::forward<F>(action));
    }

    template <class T> static T Random(std::span<const T> items, Engine::Random& random) {
        if (items.empty()) {
            return T{};
        }
        return items[static_cast<std::size_t>(random.Range(0, static_cast<int>(items.size())))];
    }
    template <class T> static T Random(const std::vector<T>& items, Engine::Random& random) {
        return Random(std::span<const T>(items), random);
    }
    // Draws from the current World's random source.
    template <class T> static T Random(const std::vector<T>& items) {
        return Random(items, Engine::World::Current()->GetRandom());
    }
};

} // namespace Orlo::Modules::CollectionUtils
