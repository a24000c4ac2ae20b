// StartGame: the one way a front end (the window, the headless run, the browser build, tests that
// play a whole game, benchmarks) starts the game in a World that already carries its platform
// (clocks, preferences, data folder). In order:
//   1. the content check: content with problems never reaches play, and nothing is built;
//   2. the scene (GameContent::SceneFile): the save controller loads the save, the services start;
//   3. the localization table of the game's language, when the content has one, and the
//      interface's font and icons when the scene has a canvas (an unreadable one is logged);
//   4. the navigation mesh, from the scene's walkable floors, when it has any;
//   5. where the save is kept (the save storage names the file).
#pragma once

#include "engine/content/ContentProblem.h"
#include "game/GameContent.h"

#include <filesystem>
#include <vector>

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Larkspur {

struct GameStartResult {
    enum class Failure { None, Content, Scene, NavigationMesh };

    Failure failure = Failure::None;
    // The problems of the content (Failure::Content) or of its scene (Failure::Scene).
    std::vector<Engine::Content::ContentProblem> problems;
    // The scene's top-level objects, in file order.
    std::vector<Engine::SceneObject*> roots;
    // Where the game saves, as the platform names it (a path on a desktop).
    std::string saveFile;

    bool Started() const { return failure == Failure::None; }
};

GameStartResult StartGame(Engine::World& world, const GameContent& content);

} // namespace Larkspur
