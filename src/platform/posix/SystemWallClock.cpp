/*
 * Reads the system's wall clock, which can jump when the machine's time is set.
 */
#include "platform/posix/SystemWallClock.h"

#include <chrono>

namespace Larkspur::Platform::Posix {

Engine::DateTime SystemWallClock::UtcNow() const {
    return Engine::DateTime::FromSystemClock(std::chrono::system_clock::now());
}

} // namespace Larkspur::Platform::Posix
