// A boot clock for tests that only moves when told to.
#pragma once

#include "engine/platform/IBootClock.h"

#include <cmath>
#include <cstdint>

namespace Engine::Testing {

class FakeBootClock final : public IBootClock {
public:
    std::int64_t milliseconds = 0;

    std::int64_t MillisecondsSinceBoot() const override { return milliseconds; }
    // Rounded to the nearest millisecond.
    void Advance(double seconds) { milliseconds += std::llround(seconds * 1000.0); }
};

} // namespace Engine::Testing
