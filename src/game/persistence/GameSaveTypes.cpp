// The key table of the save file: every record type a save may hold.
#include "game/economy/PlayerResources.h"
#include "game/persistence/SaveTypeRegistry.h"
#include "game/timetracking/GameTimeService.h"
#include "game/upgrades/UpgradeService.h"

namespace Larkspur::Persistence {

void RegisterGameSaveTypes(SaveTypeRegistry& registry) {
    registry.Register<Economy::PlayerResources::SaveData>();
    registry.Register<TimeTracking::GameTimeService::Data>();
    registry.Register<Upgrades::UpgradeService::SaveData>();
}

} // namespace Larkspur::Persistence
