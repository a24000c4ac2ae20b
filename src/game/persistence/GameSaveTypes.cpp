// The key table of the save file: every record type a save may hold.
#include "game/economy/PlayerResources.h"
#include "game/persistence/SaveTypeRegistry.h"
#include "game/timetracking/GameTimeService.h"

namespace Larkspur::Persistence {

void RegisterGameSaveTypes(SaveTypeRegistry& registry) {
    registry.Register<Economy::PlayerResources::SaveData>();
    registry.Register<TimeTracking::GameTimeService::Data>();
}

} // namespace Larkspur::Persistence
