// Start-up of the shipped game as the headless front end does it, to the first frame of play: the
// content loaded and checked, a World on a data folder, StartGame, one frame. With a kept
// navigation mesh (the data folder of an earlier start) and with the mesh built (its cache file
// removed before each start, as every start was before meshes were kept). Closing the game is
// not timed.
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
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One start of the game on folder, to its first frame; ok is false when it did not start.
struct Session {
    Engine::Testing::FakeBootClock boot;
    Engine::Testing::FakeWallClock wall;
    Larkspur::Platform::Posix::FilePreferenceStore preferences;
    Larkspur::Platform::Posix::FolderFileStorage storage;
    Larkspur::GameContent content;
    std::unique_ptr<Engine::World> world;
    bool ok = false;

    explicit Session(const fs::path& folder) : preferences(folder / "preferences.json"), storage(folder) {
        content.Load(Larkspur::GameContent::ResolveFolder({}));
        world = std::make_unique<Engine::World>(Engine::Platform{&boot, &wall, &preferences, &storage});
        world->GetLog().SetEcho(false);
        world->GetLog().SetCapture(false);
        ok = Larkspur::StartGame(*world, content).Started() &&
             world->GetSystem<Engine::NavigationSystem>().HasNavMesh();
        if (ok) {
            world->Step(1.0f / 60);
        }
    }
    ~Session() { world.reset(); }
};

void BM_StartUp(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    const fs::path folder =
        fs::temp_directory_path() / ("larkspur-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    if (!Session(folder).ok) {
        state.SkipWithError("the shipped game did not start");
        return;
    }
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            fs::remove_all(folder / "cache");
            state.ResumeTiming();
        }
        auto session = std::make_unique<Session>(folder);
        // Closing the game (it saves) is not part of its start.
        state.PauseTiming();
        const bool ok = session->ok;
        session.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the shipped game did not start");
            break;
        }
    }
    state.SetLabel(kept ? "kept navigation mesh" : "navigation mesh built");
    fs::remove_all(folder);
}
BENCHMARK(BM_StartUp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
