// The two clocks the game reads, behind interfaces so tests can drive time.
//
// Idle progress is measured on two clocks on purpose: the wall clock says
// when something happened (shown to the player, stored in saves) but the
// player can set it freely; the boot clock is monotonic and keeps counting
// while the machine sleeps, so elapsed time within one boot can be checked
// against it. It restarts at every reboot, so its readings are only
// comparable within one boot. The fakes live here too: they are a few lines
// and every system that takes a clock needs them in its tests.
#pragma once

#include "engine/core/DateTime.h"

#include <cmath>
#include <cstdint>

namespace Engine {

class IBootClock {
public:
    virtual ~IBootClock() = default;
    // Monotonic, includes time spent suspended, starts near 0 at boot.
    virtual std::int64_t MillisecondsSinceBoot() const = 0;
};

class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual DateTime UtcNow() const = 0;
};

// CLOCK_BOOTTIME.
class SystemBootClock final : public IBootClock {
public:
    std::int64_t MillisecondsSinceBoot() const override;
};

// std::chrono::system_clock.
class SystemWallClock final : public IWallClock {
public:
    DateTime UtcNow() const override;
};

// Test clock that only moves when told to.
class FakeBootClock final : public IBootClock {
public:
    std::int64_t milliseconds = 0;

    std::int64_t MillisecondsSinceBoot() const override { return milliseconds; }
    // Rounded to the nearest millisecond.
    void Advance(double seconds) { milliseconds += std::llround(seconds * 1000.0); }
};

// Test clock that only moves when told to.
class FakeWallClock final : public IWallClock {
public:
    DateTime now;

    DateTime UtcNow() const override { return now; }
    void Advance(double seconds) { now = now.AddSeconds(seconds); }
};

} // namespace Engine
