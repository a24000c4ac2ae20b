// An engine subsystem (tweens, navigation, rendering, ...) stepped once per frame in its phase.
#pragma once

#include "engine/SystemPhase.h"

namespace Engine {

class World;

class IWorldSystem {
public:
    virtual ~IWorldSystem() = default;
    virtual SystemPhase Phase() const = 0;
    virtual void Step(World& world) = 0;
};

} // namespace Engine
