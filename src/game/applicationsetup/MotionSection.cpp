/*
 * Reads the switch from the World's ReducedMotion, but writes it to the store as well.
 */
#include "game/applicationsetup/MotionSection.h"

#include "engine/World.h"
#include "game/applicationsetup/ReducedMotion.h"

namespace Larkspur::ApplicationSetup::Settings::Sections {

bool MotionSection::ReduceMotion() const {
    return ReducedMotion::IsOn();
}

void MotionSection::SetReduceMotion(bool reduce) {
    SetValue(reduce, ReduceMotionName);
    if (Engine::World* world = Engine::World::Current()) {
        // Comes after the store write, so a ReducedMotion first created by this call already reads
        // the new value.
        world->GetSystem<ReducedMotion>().Set(reduce);
    }
}

} // namespace Larkspur::ApplicationSetup::Settings::Sections
