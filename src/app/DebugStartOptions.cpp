/*
 * Applies start-up options to a scene that already stands, by looking up the object that does the
 * work and calling it. A missing debug action is passed over silently, whereas missing
 * PlayerSettings are logged as a warning.
 */
#include "app/DebugStartOptions.h"

#include "engine/World.h"
#include "game/applicationsetup/PlayerSettings.h"
#include "game/debugutils/AddLevelDebugAction.h"
#include "game/debugutils/AddMoneyDebugAction.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"

namespace Larkspur::App {

void ApplyDebugStartOptions(Engine::World& world, const DebugStartOptions& options) {
    if (options.unlockSections) {
        if (auto* action = world.FindObjectOfType<DebugUtils::UnlockSectionsDebugAction>()) {
            action->UnlockSections();
        }
    }
    // Tests whether a value was given, not what it is: an explicit 0 still reaches the action.
    if (options.addMoney) {
        if (auto* action = world.FindObjectOfType<DebugUtils::AddMoneyDebugAction>()) {
            action->AddMoney(*options.addMoney);
        }
    }
    if (options.addLevels) {
        if (auto* action = world.FindObjectOfType<DebugUtils::AddLevelDebugAction>()) {
            action->AddLevel(*options.addLevels);
        }
    }
}

void ApplyVolumeOptions(Engine::World& world, const VolumeOptions& options) {
    // Leaving early keeps a scene without PlayerSettings from causing a warning when no volume was
    // asked for.
    if (!options.effects && !options.music) {
        return;
    }
    auto* settings = world.FindObjectOfType<ApplicationSetup::PlayerSettings>();
    if (!settings) {
        world.GetLog().Warning("The scene has no PlayerSettings; the volumes are left as they are");
        return;
    }
    // Each volume is set on its own, so giving only one leaves the other as it was.
    if (options.effects) {
        settings->AudioSettings().SetSoundEffectsVolume(*options.effects);
    }
    if (options.music) {
        settings->AudioSettings().SetMusicVolume(*options.music);
    }
}

} // namespace Larkspur::App
