#include "platform/posix/SystemBootClock.h"

#include <cerrno>
#include <system_error>
#include <time.h>

namespace Larkspur::Platform::Posix {

std::int64_t SystemBootClock::MillisecondsSinceBoot() const {
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        // A kernel before 2.6.39, or the browser build's C library, which has no boot clock: the
        // monotonic clock (in a browser, time since the page opened) is the nearest there is.
        if (errno != EINVAL || ::clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
            throw std::system_error(errno, std::generic_category(), "clock_gettime(CLOCK_BOOTTIME)");
        }
    }
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace Larkspur::Platform::Posix
