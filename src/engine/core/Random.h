// The World's seeded random source (xoshiro256**, seeded through splitmix64). One per World, so a
// test that seeds it gets the same customers, products and positions on every run.
#pragma once

#include <cstdint>

namespace Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed'1a7c'5b0e'0001ULL) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t NextUInt64();

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1], both ends reachable.
    float Value();

private:
    std::uint64_t state_[4]{};
};

} // namespace Engine
