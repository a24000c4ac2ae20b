// A wall clock for tests that only moves when told to.
#pragma once

#include "engine/platform/IWallClock.h"

namespace Engine::Testing {

class FakeWallClock final : public IWallClock {
public:
    DateTime now;

    DateTime UtcNow() const override { return now; }
    void Advance(double seconds) { now = now.AddSeconds(seconds); }
};

} // namespace Engine::Testing
