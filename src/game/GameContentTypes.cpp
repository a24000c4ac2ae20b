/*
 * Fills one registry with the game's assets, structs, enums and components, each tied to a string
 * name. RegisterGameContentTypes is the entry point: it adds CustomerLook itself, runs the local
 * helpers for foundation, upgrades, economy and services, then hands the same registry to the
 * register functions of the market, customers, camera, sound, interface and visuals. The functions
 * keep no state of their own; the result is all in the registry. GameContent calls the entry point
 * in its constructor before it creates the database, so the table is filled before the first Load.
 */
#include "game/GameContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/camera/CameraContentTypes.h"
#include "game/debugutils/AddLevelDebugAction.h"
#include "game/debugutils/AddMoneyDebugAction.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/economy/boosters/PopupBoostersService.h"
#include "game/foundation/GlobalParameters.h"
#include "game/foundation/Locator.h"
#include "game/foundation/ReferenceVariables.h"
#include "game/market/MarketContentTypes.h"
#include "game/market/MarketGoodsContentTypes.h"
#include "game/market/customers/CustomerContentTypes.h"
#include "game/market/customers/presentation/CustomerPresentationContentTypes.h"
#include "game/persistence/GamePersistenceController.h"
#include "game/services/AdsService.h"
#include "game/sound/SoundContentTypes.h"
#include "game/timetracking/GameTimeService.h"
#include "game/ui/RewardContentTypes.h"
#include "game/ui/UiContentTypes.h"
#include "game/ui/UnlockContentTypes.h"
#include "game/ui/ViewContentTypes.h"
#include "game/upgrades/UpgradeDataSelector.h"
#include "game/upgrades/UpgradeService.h"
#include "game/visuals/CustomerLook.h"
#include "game/visuals/VisualsContentTypes.h"

namespace Larkspur {
namespace {

using Engine::Content::TypeRegistry;

void RegisterFoundation(TypeRegistry& registry) {
    using namespace Orlo::Modules::ReferenceVariables;
    // The string is separate from the C++ type: renaming a class leaves authored content valid,
    // but changing the string breaks content that uses the old one. The names in these helpers
    // match the unqualified class names, so keep to that when adding a type.
    registry.AddAsset<DoubleReference>("DoubleReference");
    registry.AddAsset<FloatReference>("FloatReference");
    registry.AddAsset<IntReference>("IntReference");
    registry.AddAsset<StringReference>("StringReference");
    registry.AddStruct<DoubleVariable>("DoubleVariable");
    registry.AddStruct<FloatVariable>("FloatVariable");
    registry.AddStruct<IntVariable>("IntVariable");
    registry.AddStruct<StringVariable>("StringVariable");

    // The asset holds the data and the component carries it in the scene: BuildGameScene sets
    // GlobalParameters::globalParametersData to such an asset.
    registry.AddAsset<GlobalParametersData>("GlobalParametersData");
    registry.AddComponent<GlobalParameters>("GlobalParameters");
    registry.AddComponent<PointLocator>("PointLocator");
    registry.AddComponent<LineLocator>("LineLocator");
}

void RegisterUpgrades(TypeRegistry& registry) {
    using namespace Upgrades;
    using namespace Upgrades::Values;
    // Content can use only the enumerators paired here, so a new ValueRounding value needs its own
    // pair. Code is not bound by the table: MakeDefaultGameData sets ValueRounding::Floor
    // directly.
    registry.AddEnum<ValueRounding>("ValueRounding", {{"None", ValueRounding::None},
                                                      {"Round", ValueRounding::Round},
                                                      {"Ceil", ValueRounding::Ceil},
                                                      {"Floor", ValueRounding::Floor}});
    registry.AddStruct<UpgradedValueSetting>("UpgradedValueSetting");
    registry.AddStruct<AdditiveValueSetting>("AdditiveValueSetting");
    // An entry of MultipliedValueData::customLevelSettings, for example level 2 with overrideValue
    // set and the value 150. It lives inside its asset, hence a struct here while the curve itself
    // is an asset.
    registry.AddStruct<MultipliedValueSetting>("MultipliedValueSetting");
    registry.AddAsset<UpgradedValueData>("UpgradedValueData");
    registry.AddAsset<ConstValueData>("ConstValueData");
    registry.AddAsset<AdditiveValueData>("AdditiveValueData");
    registry.AddAsset<MultipliedValueData>("MultipliedValueData");

    registry.AddAsset<BaseUpgradeData>("BaseUpgradeData");
    // Refers to value assets such as those above: costPerLevel and valuePerLevel each take one, as
    // the player level data in MakeDefaultGameData does with two MultipliedValueData curves.
    registry.AddAsset<UpgradeData>("UpgradeData");
    registry.AddAsset<DerivedUpgradeData>("DerivedUpgradeData");
    registry.AddEnum<UpgradeDataType>("UpgradeDataType",
                                      {{"Original", UpgradeDataType::Original},
                                       {"DerivedFromExisting", UpgradeDataType::DerivedFromExisting}});
    registry.AddStruct<UpgradeDataSelector>("UpgradeDataSelector");
    registry.AddComponent<UpgradeService>("UpgradeService");
}

void RegisterEconomy(TypeRegistry& registry) {
    using namespace Economy;
    using namespace Economy::Boosters;
    registry.AddComponent<PlayerResources>("PlayerResources");
    registry.AddComponent<PlayerLevel>("PlayerLevel");
    registry.AddComponent<Statistics>("Statistics");
    registry.AddEnum<BoosterPropertyType>("BoosterPropertyType", {{"Earnings", BoosterPropertyType::Earnings},
                                                                  {"Speed", BoosterPropertyType::Speed}});
    // Groups a BoosterPropertyType with a multiplier and a duration, and is held by value in
    // PopupBoosterData.
    registry.AddStruct<BoosterConfig>("BoosterConfig");
    registry.AddComponent<BoosterService>("BoosterService");
    registry.AddAsset<PopupBoosterData>("PopupBoosterData");
    // Lists PopupBoosterData assets; PopupBoostersService receives the whole collection through
    // its boosterDataCollection field.
    registry.AddAsset<PopupBoosterDataCollection>("PopupBoosterDataCollection");
    registry.AddComponent<PopupBoostersService>("PopupBoostersService");
}

void RegisterServices(TypeRegistry& registry) {
    registry.AddComponent<Persistence::GamePersistenceController>("GamePersistenceController");
    registry.AddComponent<TimeTracking::GameTimeService>("GameTimeService");
    registry.AddComponent<Ads::AdsService>("AdsService");
    // The debug actions are registered like any other component, so a scene can place them by
    // name; BuildGameScene adds them in code without this table.
    registry.AddComponent<DebugUtils::AddMoneyDebugAction>("AddMoneyDebugAction");
    registry.AddComponent<DebugUtils::AddLevelDebugAction>("AddLevelDebugAction");
}

} // namespace

// A type missing from this call chain cannot be named by the game's content, so a new one belongs
// in a helper above or in the register function of its own area.
void RegisterGameContentTypes(TypeRegistry& registry) {
    registry.AddComponent<Visuals::CustomerLook>("CustomerLook");
    RegisterFoundation(registry);
    RegisterUpgrades(registry);
    RegisterEconomy(registry);
    RegisterServices(registry);
    Market::RegisterMarketGoods(registry);
    Market::Customers::RegisterCustomerContentTypes(registry);
    Market::Customers::Presentation::RegisterCustomerPresentationContentTypes(registry);
    Market::RegisterMarketSections(registry);
    CameraControl::RegisterCameraContentTypes(registry);
    Orlo::Modules::SoundEvents::RegisterSoundContentTypes(registry);
    UI::RegisterUiContentTypes(registry);
    UI::RegisterViewContentTypes(registry);
    UI::RegisterRewardContentTypes(registry);
    UI::RegisterUnlockContentTypes(registry);
    Visuals::RegisterVisualsContentTypes(registry);
}

} // namespace Larkspur
