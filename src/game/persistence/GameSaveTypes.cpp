// The key table of the save file: every record type a save may hold.
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/economy/boosters/PopupBoostersService.h"
#include "game/market/SectionObjectsService.h"
#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/market/products/ProductService.h"
#include "game/persistence/SaveTypeRegistry.h"
#include "game/timetracking/GameTimeService.h"
#include "game/upgrades/UpgradeService.h"

namespace Larkspur::Persistence {

// JsonDataSerializer creates each top-level record from its tag through this registry and rejects
// the whole save when the tag is unknown. A new record type therefore has to be added here before
// saves containing it can be read, and removing one makes older saves that hold it fail to load.
void RegisterGameSaveTypes(SaveTypeRegistry& registry) {
    registry.Register<Economy::PlayerResources::SaveData>();
    registry.Register<TimeTracking::GameTimeService::Data>();
    registry.Register<Upgrades::UpgradeService::SaveData>();
    registry.Register<Economy::PlayerLevel::SaveData>();
    registry.Register<Economy::Statistics::SaveData>();
    registry.Register<Economy::Boosters::Booster>();
    // The list is a record type separate from its element, so both are registered; the popup
    // boosters follow the same pattern.
    registry.Register<Persistence::SaveList<Economy::Boosters::Booster>>();
    using PopupBooster = Economy::Boosters::PopupBoostersService::PopupBooster;
    registry.Register<PopupBooster>();
    registry.Register<Persistence::SaveList<PopupBooster>>();
    registry.Register<Market::Products::ProductService::SaveData>();
    // These records sit inside the Products vector of the SaveData above and carry a tag of their
    // own.
    registry.Register<Market::Products::ProductService::ProductSaveData>();
    registry.Register<Market::SectionObjectsService::SaveData>();
    registry.Register<Market::OfflineRewards::OfflineRewardsService::Data>();
}

} // namespace Larkspur::Persistence
