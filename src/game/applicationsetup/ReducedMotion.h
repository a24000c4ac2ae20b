// ReducedMotion: the player's reduce-motion switch as the animations read it, once per World: the
// stored value is read when the World first asks, then kept here, so a punch on every sale or a
// check at every loop of a wobble costs a field read. MotionSection writes through it, and Changed
// tells running wobbles to stop or start again at once.
#pragma once

#include "engine/IWorldSystem.h"
#include "engine/core/Event.h"

namespace Engine {
class World;
}

namespace Larkspur::ApplicationSetup {

class ReducedMotion : public Engine::IWorldSystem {
public:
    explicit ReducedMotion(Engine::World& world);

    Engine::SystemPhase Phase() const override { return Engine::SystemPhase::Input; }
    void Step(Engine::World&) override {}

    // The current World's switch (off outside a World).
    static bool IsOn();

    bool On() const { return on_; }
    // Raises Changed when the value changes.
    void Set(bool on);

    Engine::Event<bool> Changed;

private:
    bool on_ = false;
};

} // namespace Larkspur::ApplicationSetup
