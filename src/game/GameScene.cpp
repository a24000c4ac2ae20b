#include "game/GameScene.h"

#include "game/debugutils/AddMoneyDebugAction.h"
#include "game/economy/PlayerResources.h"
#include "game/foundation/GlobalParameters.h"
#include "game/persistence/GamePersistenceController.h"
#include "game/timetracking/GameTimeService.h"
#include "game/upgrades/UpgradeService.h"

namespace Larkspur {
namespace {

template <class T> T& AddService(Engine::World& world, Engine::SceneObject& parent) {
    Engine::SceneObject& object = world.CreateObject(Engine::UnqualifiedTypeName<T>(), &parent);
    return object.AddComponent<T>();
}

} // namespace

Engine::SceneObject& BuildGameScene(Engine::World& world, const GameSceneOptions& options) {
    // Created inactive so that its fields are set before its creation step loads the save.
    Engine::SceneObject& persistence = world.CreateObject("GamePersistenceController");
    persistence.SetActive(false);
    auto& controller = persistence.AddComponent<Persistence::GamePersistenceController>();
    controller.clearSaveDataOnStartInEditor = options.clearSaveDataOnStart;
    persistence.SetActive(true);

    Engine::SceneObject& services = world.CreateObject("Services");
    AddService<GlobalParameters>(world, services);
    AddService<TimeTracking::GameTimeService>(world, services);
    AddService<Economy::PlayerResources>(world, services);
    AddService<Upgrades::UpgradeService>(world, services);

    Engine::SceneObject& debug = world.CreateObject("Debug");
    debug.AddComponent<DebugUtils::AddMoneyDebugAction>();
    return debug;
}

} // namespace Larkspur
