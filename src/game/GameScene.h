// Builds the running game in a World: the save controller first (it loads the save), then every
// other service, so that the services that read their record only once find it loaded.
#pragma once

#include "engine/World.h"

namespace Larkspur {

struct GameSceneOptions {
    // Development option of the save controller, honoured only in authoring mode.
    bool clearSaveDataOnStart = false;
};

// The debug object of the scene holds the tester shortcuts (AddMoneyDebugAction, ...).
Engine::SceneObject& BuildGameScene(Engine::World& world, const GameSceneOptions& options = {});

} // namespace Larkspur
