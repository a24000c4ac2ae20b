#include "game/GameStartup.h"

#include "engine/World.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/platform/IFileStorage.h"
#include "game/foundation/Localization.h"
#include "game/persistence/PersistenceService.h"
#include "game/ui/InterfaceAssets.h"

namespace Larkspur {
namespace {

// The crowd plans, steers and avoids 15 times a simulated second; customers walk at a metre or two a
// second, so a step moves them 7 to 13 centimetres, and their transforms still move and turn in every
// frame. One frame in four of a 60 Hz game pays for the crowd.
constexpr float CrowdStepInterval = 1.0f / 15.0f;
// Up to this many walkers the crowd steps in every frame: the first sections' few customers cost
// little at any rate, and the market's opening minutes play exactly as they always have.
constexpr int SmallCrowd = 15;

} // namespace

GameStartResult StartGame(Engine::World& world, const GameContent& content) {
    GameStartResult result;
    if (!content.Problems().empty()) {
        result.failure = GameStartResult::Failure::Content;
        result.problems = content.Problems();
        return result;
    }
    auto scene = Engine::Content::LoadScene(world, content.Database(), GameContent::SceneFile);
    result.roots = std::move(scene.roots);
    if (!scene.problems.empty()) {
        result.failure = GameStartResult::Failure::Scene;
        result.problems = std::move(scene.problems);
        return result;
    }
    if (const auto* table = content.Database().FindLocalization(GameContent::Language)) {
        Localization::GetInstance()->SetTable(table);
    }
    if (std::string why; !UI::LoadInterfaceAssets(world, content.Folder(), why)) {
        Engine::LogError("The interface's fonts or icons could not be loaded: " + why);
    }
    auto& navigation = world.GetSystem<Engine::NavigationSystem>();
    navigation.SetStepInterval(CrowdStepInterval);
    navigation.SetSmallCrowd(SmallCrowd);
    if (!navigation.CollectSceneSource().floors.empty() &&
        !navigation.LoadOrBuildFromScene(world.Storage())) {
        result.failure = GameStartResult::Failure::NavigationMesh;
        return result;
    }
    result.saveFile = world.Storage().Describe(Persistence::PersistenceService::SaveFileName());
    return result;
}

} // namespace Larkspur
