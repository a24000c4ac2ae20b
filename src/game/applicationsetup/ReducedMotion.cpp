/*
 * Holds one flag per World, filled from the store on construction and changed through Set.
 */
#include "game/applicationsetup/ReducedMotion.h"

#include "engine/World.h"
#include "engine/platform/IPreferenceStore.h"
#include "game/applicationsetup/MotionSection.h"

namespace Larkspur::ApplicationSetup {

ReducedMotion::ReducedMotion(Engine::World& world) {
    if (world.GetPlatform().preferences) {
        // The section only supplies the key; its ReduceMotion() would ask the World for this same
        // system again.
        const Settings::Sections::MotionSection section;
        on_ = world.GetPlatform().preferences->GetInt(
                  section.Key(Settings::Sections::MotionSection::ReduceMotionName), 0) == 1;
    }
}

bool ReducedMotion::IsOn() {
    Engine::World* world = Engine::World::Current();
    return world != nullptr && world->GetSystem<ReducedMotion>().On();
}

void ReducedMotion::Set(bool on) {
    if (on == on_) {
        return;
    }
    // Assigned before the event, so handlers that call On() see the new value.
    on_ = on;
    Changed.Raise(on);
}

} // namespace Larkspur::ApplicationSetup
