// The monotonic clock that keeps counting while the machine sleeps.
//
// Idle progress is measured on two clocks on purpose: the wall clock (IWallClock) says when
// something happened (shown to the player, stored in saves) but the player can set it freely; the
// boot clock is monotonic and keeps counting while the machine sleeps, so elapsed time within one
// boot can be checked against it. It restarts at every reboot, so its readings are only comparable
// within one boot.
#pragma once

#include <cstdint>

namespace Engine {

class IBootClock {
public:
    virtual ~IBootClock() = default;
    // Monotonic, includes time spent suspended, starts near 0 at boot.
    virtual std::int64_t MillisecondsSinceBoot() const = 0;
};

} // namespace Engine
