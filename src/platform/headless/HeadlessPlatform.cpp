/*
 * Names the headless backend and provides clocks whose two readings are each a start value plus
 * one shared count of simulated seconds, so boot time and wall time advance together.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "platform/posix/SystemBootClock.h"
#include "platform/posix/SystemWallClock.h"

#include <algorithm>
#include <cmath>

namespace Larkspur::Platform::Headless {

const char* BackendName() {
    return "headless";
}

SimulatedClocks::SimulatedClocks()
    : SimulatedClocks(Posix::SystemBootClock().MillisecondsSinceBoot(), Posix::SystemWallClock().UtcNow()) {}

SimulatedClocks::SimulatedClocks(std::int64_t bootMilliseconds, Engine::DateTime wallTime)
    : bootStartMilliseconds_(bootMilliseconds), wallStart_(wallTime) {}

void SimulatedClocks::StartNoEarlierThan(std::int64_t bootMilliseconds, Engine::DateTime wallTime) {
    // Each start is raised separately; seconds already elapsed still count on top.
    bootStartMilliseconds_ = std::max(bootStartMilliseconds_, bootMilliseconds);
    wallStart_ = std::max(wallStart_, wallTime);
}

std::int64_t SimulatedClocks::MillisecondsSinceBoot() const {
    // Rounds to the nearest millisecond: 0.0166 s adds 17, not 16.
    return bootStartMilliseconds_ + std::llround(elapsedSeconds_ * 1000.0);
}

Engine::DateTime SimulatedClocks::UtcNow() const {
    return wallStart_.AddSeconds(elapsedSeconds_);
}

} // namespace Larkspur::Platform::Headless
