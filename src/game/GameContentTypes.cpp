#include "game/GameContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshFloor.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/UiContentTypes.h"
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
#include "game/persistence/GamePersistenceController.h"
#include "game/services/AdsService.h"
#include "game/timetracking/GameTimeService.h"
#include "game/upgrades/UpgradeDataSelector.h"
#include "game/upgrades/UpgradeService.h"

namespace Larkspur {
namespace {

using Engine::Content::NoFields;
using Engine::Content::TypeDescription;
using Engine::Content::TypeRegistry;

template <class Variable> void DescribeVariable(TypeDescription<Variable>& d) {
    d.Field("isReferenced", &Variable::isReferenced);
    d.Field("refValue", &Variable::refValue);
    d.Field("value", &Variable::value);
}

template <class Reference> void DescribeReference(TypeDescription<Reference>& d) {
    d.Field("initialValue", &Reference::initialValue);
}

void RegisterFoundation(TypeRegistry& registry) {
    using namespace Orlo::Modules::ReferenceVariables;
    registry.AddAsset<DoubleReference>("DoubleReference", DescribeReference<DoubleReference>);
    registry.AddAsset<FloatReference>("FloatReference", DescribeReference<FloatReference>);
    registry.AddAsset<IntReference>("IntReference", DescribeReference<IntReference>);
    registry.AddAsset<StringReference>("StringReference", DescribeReference<StringReference>);
    registry.AddStruct<DoubleVariable>("DoubleVariable", DescribeVariable<DoubleVariable>);
    registry.AddStruct<FloatVariable>("FloatVariable", DescribeVariable<FloatVariable>);
    registry.AddStruct<IntVariable>("IntVariable", DescribeVariable<IntVariable>);
    registry.AddStruct<StringVariable>("StringVariable", DescribeVariable<StringVariable>);

    registry.AddAsset<GlobalParametersData>(
        "GlobalParametersData", [](TypeDescription<GlobalParametersData>& d) {
            d.Field("baseProductPrice", &GlobalParametersData::baseProductPrice);
            d.Field("eliteCashierSpeedMultiplier", &GlobalParametersData::eliteCashierSpeedMultiplier);
            d.Field("eliteCashierEarningsMultiplier", &GlobalParametersData::eliteCashierEarningsMultiplier);
        });
    registry.AddComponent<GlobalParameters>("GlobalParameters", [](TypeDescription<GlobalParameters>& d) {
        d.Field("globalParametersData", &GlobalParameters::globalParametersData).Required();
    });
    registry.AddComponent<PointLocator>("PointLocator", NoFields<PointLocator>);
    registry.AddComponent<LineLocator>("LineLocator", [](TypeDescription<LineLocator>& d) {
        d.Field("pointA", &LineLocator::pointA).Required();
        d.Field("pointB", &LineLocator::pointB).Required();
        d.Field("color", &LineLocator::color);
    });
}

void RegisterUpgrades(TypeRegistry& registry) {
    using namespace Upgrades;
    using namespace Upgrades::Values;
    registry.AddEnum<ValueRounding>("ValueRounding", {{"None", ValueRounding::None},
                                                      {"Round", ValueRounding::Round},
                                                      {"Ceil", ValueRounding::Ceil},
                                                      {"Floor", ValueRounding::Floor}});
    registry.AddStruct<UpgradedValueSetting>(
        "UpgradedValueSetting", [](TypeDescription<UpgradedValueSetting>& d) {
            d.Field("level", &UpgradedValueSetting::level);
            d.Field("overrideValue", &UpgradedValueSetting::overrideValue);
            d.Field("value", &UpgradedValueSetting::value);
        });
    registry.AddStruct<AdditiveValueSetting>(
        "AdditiveValueSetting", [](TypeDescription<AdditiveValueSetting>& d) {
            d.Field("level", &AdditiveValueSetting::level);
            d.Field("overrideValue", &AdditiveValueSetting::overrideValue);
            d.Field("value", &AdditiveValueSetting::value);
            d.Field("overrideAdditive", &AdditiveValueSetting::overrideAdditive);
            d.Field("additive", &AdditiveValueSetting::additive);
        });
    registry.AddStruct<MultipliedValueSetting>(
        "MultipliedValueSetting", [](TypeDescription<MultipliedValueSetting>& d) {
            d.Field("level", &MultipliedValueSetting::level);
            d.Field("overrideValue", &MultipliedValueSetting::overrideValue);
            d.Field("value", &MultipliedValueSetting::value);
            d.Field("overrideMultiplier", &MultipliedValueSetting::overrideMultiplier);
            d.Field("multiplier", &MultipliedValueSetting::multiplier);
        });
    registry.AddAsset<UpgradedValueData>("UpgradedValueData", NoFields<UpgradedValueData>);
    registry.AddAsset<ConstValueData>("ConstValueData", [](TypeDescription<ConstValueData>& d) {
        d.Field("value", &ConstValueData::value);
        d.Field("customLevelSettings", &ConstValueData::customLevelSettings);
    });
    registry.AddAsset<AdditiveValueData>("AdditiveValueData", [](TypeDescription<AdditiveValueData>& d) {
        d.Field("initialValue", &AdditiveValueData::initialValue);
        d.Field("initialAdditive", &AdditiveValueData::initialAdditive);
        d.Field("valueRounding", &AdditiveValueData::valueRounding);
        d.Field("roundingPrecision", &AdditiveValueData::roundingPrecision);
        d.Field("customLevelSettings", &AdditiveValueData::customLevelSettings);
    });
    registry.AddAsset<MultipliedValueData>(
        "MultipliedValueData", [](TypeDescription<MultipliedValueData>& d) {
            d.Field("initialValue", &MultipliedValueData::initialValue);
            d.Field("initialMultiplier", &MultipliedValueData::initialMultiplier);
            d.Field("valueRounding", &MultipliedValueData::valueRounding);
            d.Field("roundingPrecision", &MultipliedValueData::roundingPrecision);
            d.Field("customLevelSettings", &MultipliedValueData::customLevelSettings);
        });

    registry.AddAsset<BaseUpgradeData>(
        "BaseUpgradeData", [](TypeDescription<BaseUpgradeData>& d) { d.Field("id", &BaseUpgradeData::id); });
    registry.AddAsset<UpgradeData>("UpgradeData", [](TypeDescription<UpgradeData>& d) {
        d.Field("id", &UpgradeData::id).Required();
        d.Field("maxLevel", &UpgradeData::maxLevel);
        d.Field("valuePerLevel", &UpgradeData::valuePerLevel).Required();
        d.Field("costPerLevel", &UpgradeData::costPerLevel).Required();
    });
    registry.AddAsset<DerivedUpgradeData>("DerivedUpgradeData", [](TypeDescription<DerivedUpgradeData>& d) {
        d.Field("id", &DerivedUpgradeData::id).Required();
        d.Field("baseUpgradeData", &DerivedUpgradeData::baseUpgradeData).Required();
        d.Field("valueMultiplier", &DerivedUpgradeData::valueMultiplier);
        d.Field("costMultiplier", &DerivedUpgradeData::costMultiplier);
    });
    registry.AddEnum<UpgradeDataType>("UpgradeDataType",
                                      {{"Original", UpgradeDataType::Original},
                                       {"DerivedFromExisting", UpgradeDataType::DerivedFromExisting}});
    registry.AddStruct<UpgradeDataSelector>(
        "UpgradeDataSelector", [](TypeDescription<UpgradeDataSelector>& d) {
            d.Field("dataType", &UpgradeDataSelector::dataType);
            d.Field("upgradeData", &UpgradeDataSelector::upgradeData).Required();
            d.Field("valueMultiplier", &UpgradeDataSelector::valueMultiplier);
            d.Field("costMultiplier", &UpgradeDataSelector::costMultiplier);
        });
    registry.AddComponent<UpgradeService>("UpgradeService", NoFields<UpgradeService>);
}

void RegisterEconomy(TypeRegistry& registry) {
    using namespace Economy;
    using namespace Economy::Boosters;
    registry.AddComponent<PlayerResources>("PlayerResources", [](TypeDescription<PlayerResources>& d) {
        d.Field("displayFormat", &PlayerResources::displayFormat);
    });
    registry.AddComponent<PlayerLevel>("PlayerLevel", [](TypeDescription<PlayerLevel>& d) {
        d.Field("playerLevelData", &PlayerLevel::playerLevelData).Required();
    });
    registry.AddComponent<Statistics>("Statistics", NoFields<Statistics>);
    registry.AddEnum<BoosterPropertyType>("BoosterPropertyType", {{"Earnings", BoosterPropertyType::Earnings},
                                                                  {"Speed", BoosterPropertyType::Speed}});
    registry.AddStruct<BoosterConfig>("BoosterConfig", [](TypeDescription<BoosterConfig>& d) {
        d.Field("propertyType", &BoosterConfig::propertyType);
        d.Field("multiplier", &BoosterConfig::multiplier);
        d.Field("duration", &BoosterConfig::duration);
    });
    registry.AddComponent<BoosterService>("BoosterService", [](TypeDescription<BoosterService>& d) {
        d.Field("persistBoosterStateBetweenSessions", &BoosterService::persistBoosterStateBetweenSessions);
    });
    registry.AddAsset<PopupBoosterData>("PopupBoosterData", [](TypeDescription<PopupBoosterData>& d) {
        d.Field("id", &PopupBoosterData::id).Required();
        d.Field("boosterConfig", &PopupBoosterData::boosterConfig).Required();
        d.Field("visibleDuration", &PopupBoosterData::visibleDuration);
        d.Field("initialAppearDelay", &PopupBoosterData::initialAppearDelay);
        d.Field("refreshDelay", &PopupBoosterData::refreshDelay);
        d.Field("minTotalEarnedMoneyToShow", &PopupBoosterData::minTotalEarnedMoneyToShow);
        d.Field("firstActivationIsFree", &PopupBoosterData::firstActivationIsFree);
    });
    registry.AddAsset<PopupBoosterDataCollection>(
        "PopupBoosterDataCollection", [](TypeDescription<PopupBoosterDataCollection>& d) {
            d.Field("boosters", &PopupBoosterDataCollection::boosters);
        });
    registry.AddComponent<PopupBoostersService>(
        "PopupBoostersService", [](TypeDescription<PopupBoostersService>& d) {
            d.Field("boosterDataCollection", &PopupBoostersService::boosterDataCollection).Required();
        });
}

void RegisterServices(TypeRegistry& registry) {
    registry.AddComponent<Persistence::GamePersistenceController>(
        "GamePersistenceController", [](TypeDescription<Persistence::GamePersistenceController>& d) {
            d.Field("clearSaveDataOnStartInEditor",
                    &Persistence::GamePersistenceController::clearSaveDataOnStartInEditor);
            d.Field("saveGamePeriodInSeconds",
                    &Persistence::GamePersistenceController::saveGamePeriodInSeconds);
        });
    registry.AddComponent<TimeTracking::GameTimeService>("GameTimeService",
                                                         NoFields<TimeTracking::GameTimeService>);
    registry.AddComponent<Ads::AdsService>("AdsService", NoFields<Ads::AdsService>);
    registry.AddComponent<DebugUtils::AddMoneyDebugAction>(
        "AddMoneyDebugAction", [](TypeDescription<DebugUtils::AddMoneyDebugAction>& d) {
            d.Field("multipliedValueBase", &DebugUtils::AddMoneyDebugAction::multipliedValueBase);
            d.Field("multiplier", &DebugUtils::AddMoneyDebugAction::multiplier);
            d.Action("AddMultipliedValue", &DebugUtils::AddMoneyDebugAction::AddMultipliedValue);
            d.Action("AddMoney", &DebugUtils::AddMoneyDebugAction::AddMoney);
        });
    registry.AddComponent<DebugUtils::AddLevelDebugAction>(
        "AddLevelDebugAction", [](TypeDescription<DebugUtils::AddLevelDebugAction>& d) {
            d.Action("AddLevel", &DebugUtils::AddLevelDebugAction::AddLevel);
        });
}

// The engine's components that the scene authors: walkable floors and obstacles of the navigation
// mesh, navigation agents (tuned at run time by the customers) and colliders.
void RegisterEngineComponents(TypeRegistry& registry) {
    registry.AddComponent<Engine::NavMeshFloor>("NavMeshFloor", [](TypeDescription<Engine::NavMeshFloor>& d) {
        d.Field("center", &Engine::NavMeshFloor::center);
        d.Field("size", &Engine::NavMeshFloor::size);
    });
    registry.AddComponent<Engine::NavMeshObstacleBox>(
        "NavMeshObstacleBox", [](TypeDescription<Engine::NavMeshObstacleBox>& d) {
            d.Field("center", &Engine::NavMeshObstacleBox::center);
            d.Field("size", &Engine::NavMeshObstacleBox::size);
        });
    registry.AddComponent<Engine::NavMeshAgent>("NavMeshAgent", NoFields<Engine::NavMeshAgent>);
    registry.AddComponent<Engine::BoxCollider>("BoxCollider", [](TypeDescription<Engine::BoxCollider>& d) {
        d.Field("center", &Engine::BoxCollider::center);
        d.Field("size", &Engine::BoxCollider::size);
        d.Field("isTrigger", &Engine::BoxCollider::isTrigger);
    });
    registry.AddComponent<Engine::SphereCollider>(
        "SphereCollider", [](TypeDescription<Engine::SphereCollider>& d) {
            d.Field("center", &Engine::SphereCollider::center);
            d.Field("radius", &Engine::SphereCollider::radius);
            d.Field("isTrigger", &Engine::SphereCollider::isTrigger);
        });
}

} // namespace

void RegisterGameContentTypes(TypeRegistry& registry) {
    RegisterEngineComponents(registry);
    Engine::UI::RegisterUiContentTypes(registry);
    RegisterFoundation(registry);
    RegisterUpgrades(registry);
    RegisterEconomy(registry);
    RegisterServices(registry);
    Market::RegisterMarketGoods(registry);
    Market::Customers::RegisterCustomerContentTypes(registry);
    Market::RegisterMarketSections(registry);
    CameraControl::RegisterCameraContentTypes(registry);
}

} // namespace Larkspur
