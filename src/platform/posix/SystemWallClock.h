// The machine's UTC wall clock (std::chrono::system_clock).
#pragma once

#include "engine/platform/IWallClock.h"

namespace Larkspur::Platform::Posix {

class SystemWallClock final : public Engine::IWallClock {
public:
    Engine::DateTime UtcNow() const override;
};

} // namespace Larkspur::Platform::Posix
