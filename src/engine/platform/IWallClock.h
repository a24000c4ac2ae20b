// The UTC wall clock: when something happened, as the player's machine says. The player can set
// it freely, so elapsed time is checked against the boot clock (IBootClock) where it matters.
#pragma once

#include "engine/core/DateTime.h"

namespace Engine {

class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual DateTime UtcNow() const = 0;
};

} // namespace Engine
