// Start-up of the shipped game as the headless front end does it, to the first frame of play: the
// content loaded and checked, a World on a data folder, StartGame, one frame. With a kept
// navigation mesh (the data folder of an earlier start) and with the mesh built (its cache file
// removed before each start, as every start was before meshes were kept).
#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/FakeBootClock.h"
#include "support/FakeWallClock.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Starts the game once on folder; false when it did not start.
bool StartOnce(const fs::path& folder) {
    Engine::Testing::FakeBootClock boot;
    Engine::Testing::FakeWallClock wall;
    Larkspur::Platform::Posix::FilePreferenceStore preferences(folder / "preferences.json");
    Larkspur::Platform::Posix::FolderFileStorage storage(folder);
    Larkspur::GameContent content;
    content.Load(Larkspur::GameContent::ResolveFolder({}));
    Engine::Platform platform{&boot, &wall, &preferences, &storage};
    Engine::World world(platform);
    world.GetLog().SetEcho(false);
    world.GetLog().SetCapture(false);
    if (!Larkspur::StartGame(world, content).Started() ||
        !world.GetSystem<Engine::NavigationSystem>().HasNavMesh()) {
        return false;
    }
    world.Step(1.0f / 60);
    return true;
}

void BM_StartUp(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    const fs::path folder =
        fs::temp_directory_path() / ("larkspur-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!StartOnce(folder)) {
        state.SkipWithError("the shipped game did not start");
        return;
    }
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            fs::remove_all(folder / "cache");
            state.ResumeTiming();
        }
        if (!StartOnce(folder)) {
            state.SkipWithError("the shipped game did not start");
            break;
        }
    }
    state.SetLabel(kept ? "kept navigation mesh" : "navigation mesh built");
    fs::remove_all(folder);
}
BENCHMARK(BM_StartUp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
