/*
 * Assembles the services in a world from assets made in code, with no content files read.
 * MakeDefaultGameData builds the assets, and BuildGameScene passes them to the services that need
 * them through AddService, which sets fields before activation. Services are created in the order
 * of the calls, as children of one Services object. The assets travel as shared pointers, so the
 * services work on the same objects as the GameData they came from.
 */
#include "game/GameScene.h"

#include "game/debugutils/AddLevelDebugAction.h"
#include "game/debugutils/AddMoneyDebugAction.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/foundation/GlobalParameters.h"
#include "game/persistence/GamePersistenceController.h"
#include "game/services/AdsService.h"
#include "game/timetracking/GameTimeService.h"
#include "game/upgrades/UpgradeService.h"

namespace Larkspur {
namespace {

// Adds a service on its own inactive object, lets configure set its authored fields, then
// activates it so that its set-up sees them.
template <class T, class Configure>
T& AddService(Engine::World& world, Engine::SceneObject& parent, Configure configure) {
    Engine::SceneObject& object = world.CreateObject(Engine::UnqualifiedTypeName<T>(), &parent);
    // Must come before AddComponent: on an active object the component would be set up with its
    // fields still at their defaults, for example a PlayerLevel without its playerLevelData.
    object.SetActive(false);
    T& service = object.AddComponent<T>();
    configure(service);
    object.SetActive(true);
    return service;
}

// For services with nothing to configure here; the empty callback keeps them on the same
// inactive-then-active path.
template <class T> T& AddService(Engine::World& world, Engine::SceneObject& parent) {
    return AddService<T>(world, parent, [](T&) {});
}

// Makes one booster asset. The braces fill BoosterConfig by position, so type, multiplier and
// duration must keep this order.
std::shared_ptr<Economy::Boosters::PopupBoosterData> PopupBooster(std::string id,
                                                                  Economy::Boosters::BoosterPropertyType type,
                                                                  float multiplier, float duration,
                                                                  float minTotalEarned) {
    auto data = std::make_shared<Economy::Boosters::PopupBoosterData>();
    data->id = std::move(id);
    data->boosterConfig = {type, multiplier, duration};
    data->minTotalEarnedMoneyToShow = minTotalEarned;
    return data;
}

} // namespace

// Each call creates new assets, so a test may change one result without affecting another.
GameData MakeDefaultGameData() {
    using namespace Upgrades::Values;
    GameData data;
    data.globalParameters = std::make_shared<GlobalParametersData>();

    // Thresholds: 150 to reach level 2, then 45% more per level; rewards a third of the threshold.
    const auto curveFromLevel2 = [](double level2) {
        auto curve = std::make_shared<MultipliedValueData>();
        curve->initialValue = 0;
        curve->initialMultiplier = 1.45;
        curve->valueRounding = ValueRounding::Floor;
        curve->roundingPrecision = 10;
        // Growth by a multiplier cannot leave an initial value of 0, so level 2 is given its value
        // outright: 150 for the thresholds, 50 for the rewards.
        MultipliedValueSetting start;
        start.level = 2;
        start.overrideValue = true;
        start.value = level2;
        curve->customLevelSettings.push_back(start);
        return curve;
    };
    // Both curves share the multiplier 1.45, so the rewards stay near a third of the thresholds,
    // apart from the rounding down of each.
    auto thresholds = curveFromLevel2(150);
    auto rewards = curveFromLevel2(50);

    data.playerLevelData = std::make_shared<Upgrades::UpgradeData>();
    data.playerLevelData->id = "UpgradeData_player-level";
    data.playerLevelData->maxLevel = 30;
    // The player level is expressed as an upgrade: the cost of a level is its threshold, and the
    // value of a level is its reward.
    data.playerLevelData->costPerLevel = thresholds;
    data.playerLevelData->valuePerLevel = rewards;

    data.popupBoosters = std::make_shared<Economy::Boosters::PopupBoosterDataCollection>();
    // The last argument is the total that must have been earned: 200 for the earnings booster,
    // 1000 for the speed booster.
    data.popupBoosters->boosters.push_back(PopupBooster(
        "PopupBoosterData_earnings-x2", Economy::Boosters::BoosterPropertyType::Earnings, 2, 60, 200));
    data.popupBoosters->boosters.push_back(PopupBooster(
        "PopupBoosterData_speed-x2", Economy::Boosters::BoosterPropertyType::Speed, 2, 45, 1000));
    return data;
}

// The callbacks capture data and options by reference, but AddService runs them before it returns,
// so both may be temporaries, as in the overload that takes only a world.
Engine::SceneObject& BuildGameScene(Engine::World& world, const GameData& data,
                                    const GameSceneOptions& options) {
    Engine::SceneObject& root = world.CreateObject("Services");
    AddService<Persistence::GamePersistenceController>(world, root, [&](auto& controller) {
        controller.clearSaveDataOnStartInEditor = options.clearSaveDataOnStart;
    });
    AddService<GlobalParameters>(world, root,
                                 [&](auto& s) { s.globalParametersData = data.globalParameters; });
    AddService<TimeTracking::GameTimeService>(world, root);
    AddService<Economy::PlayerResources>(world, root);
    AddService<Upgrades::UpgradeService>(world, root);
    AddService<Economy::PlayerLevel>(world, root, [&](auto& s) { s.playerLevelData = data.playerLevelData; });
    AddService<Economy::Statistics>(world, root);
    AddService<Economy::Boosters::BoosterService>(world, root, [&](auto& s) {
        s.persistBoosterStateBetweenSessions = data.persistBoosterStateBetweenSessions;
    });
    AddService<Economy::Boosters::PopupBoostersService>(
        world, root, [&](auto& s) { s.boosterDataCollection = data.popupBoosters; });
    AddService<Ads::AdsService>(world, root);

    // Created without a parent, apart from Services, and without AddService, since these actions
    // have no fields to set first.
    Engine::SceneObject& debug = world.CreateObject("Debug");
    debug.AddComponent<DebugUtils::AddMoneyDebugAction>();
    debug.AddComponent<DebugUtils::AddLevelDebugAction>();
    return debug;
}

} // namespace Larkspur
