#include "app/DebugStartOptions.h"

#include "engine/World.h"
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

} // namespace Larkspur::App
