// The game's services built in code, as the authored scene (content/scenes/market.json) builds
// them: the save controller first (it loads the save), then every other service, so that the
// services that read their record only once find it loaded. Tests and benchmarks use it to run the
// services with data of their own; the game itself loads the authored scene.
#pragma once

#include "engine/World.h"
#include "game/economy/boosters/PopupBoostersService.h"
#include "game/foundation/GlobalParametersData.h"
#include "game/upgrades/UpgradeData.h"

#include <memory>

namespace Larkspur {

// The authored assets the services are given.
struct GameData {
    std::shared_ptr<GlobalParametersData> globalParameters;
    std::shared_ptr<Upgrades::UpgradeData> playerLevelData;
    std::shared_ptr<Economy::Boosters::PopupBoosterDataCollection> popupBoosters;
    bool persistBoosterStateBetweenSessions = true;
};

// Data like the shipped content's, for tests and benchmarks that run without the content folder.
GameData MakeDefaultGameData();

struct GameSceneOptions {
    // Development option of the save controller, honoured only in authoring mode.
    bool clearSaveDataOnStart = false;
};

// Returns the debug object of the scene, which holds the tester shortcuts.
Engine::SceneObject& BuildGameScene(Engine::World& world, const GameData& data,
                                    const GameSceneOptions& options = {});
inline Engine::SceneObject& BuildGameScene(Engine::World& world) {
    return BuildGameScene(world, MakeDefaultGameData());
}

} // namespace Larkspur
