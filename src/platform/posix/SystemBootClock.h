// The boot clock of a Linux machine: CLOCK_BOOTTIME, which counts time spent suspended.
#pragma once

#include "engine/platform/IBootClock.h"

namespace Larkspur::Platform::Posix {

class SystemBootClock final : public Engine::IBootClock {
public:
    std::int64_t MillisecondsSinceBoot() const override;
};

} // namespace Larkspur::Platform::Posix
