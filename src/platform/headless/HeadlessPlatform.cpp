#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>

namespace Larkspur::Platform::Headless {

const char* BackendName() {
    return "headless";
}

SimulatedClocks::SimulatedClocks()
    : SimulatedClocks(Engine::SystemBootClock().MillisecondsSinceBoot(), Engine::SystemWallClock().UtcNow()) {
}

SimulatedClocks::SimulatedClocks(std::int64_t bootMilliseconds, Engine::DateTime wallTime)
    : bootStartMilliseconds_(bootMilliseconds), wallStart_(wallTime) {}

void SimulatedClocks::StartNoEarlierThan(std::int64_t bootMilliseconds, Engine::DateTime wallTime) {
    bootStartMilliseconds_ = std::max(bootStartMilliseconds_, bootMilliseconds);
    wallStart_ = std::max(wallStart_, wallTime);
}

std::int64_t SimulatedClocks::MillisecondsSinceBoot() const {
    return bootStartMilliseconds_ + std::llround(elapsedSeconds_ * 1000.0);
}

Engine::DateTime SimulatedClocks::UtcNow() const {
    return wallStart_.AddSeconds(elapsedSeconds_);
}

} // namespace Larkspur::Platform::Headless
