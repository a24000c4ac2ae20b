// One frame of an idle game (autosave timer, game clock, statistics, boosters counting down), and
// the allocations it makes: none are allowed.
#include "AllocationCounter.h"
#include "engine/World.h"
#include "game/GameScene.h"
#include "game/economy/boosters/BoosterService.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/FakeBootClock.h"
#include "support/FakeWallClock.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

void BM_IdleGameFrame(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("larkspur-idle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        Engine::Testing::FakeBootClock boot;
        Engine::Testing::FakeWallClock wall;
        Larkspur::Platform::Posix::FilePreferenceStore preferences(folder / "preferences.json");
        Larkspur::Platform::Posix::FolderFileStorage storage(folder);
        Engine::Platform platform{&boot, &wall, &preferences, &storage};
        Engine::World world(platform);
        world.GetLog().SetEcho(false);
        Larkspur::BuildGameScene(world);
        auto* boosters = Larkspur::Economy::Boosters::BoosterService::GetInstance();
        boosters->ActivateBooster("a", {Larkspur::Economy::Boosters::BoosterPropertyType::Earnings, 2, 1e9f});
        // Past the first frames, where components start and leave the update lists they do not need.
        for (int i = 0; i < 3; ++i) {
            world.Step(1.0f / 60);
        }
        std::uint64_t frames = 0;
        const std::uint64_t before = Larkspur::Bench::AllocationCount();
        for (auto _ : state) {
            world.Step(1.0f / 60); // saves never come due: the period is 30 s and a run is short
            ++frames;
        }
        state.counters["allocs/frame"] =
            static_cast<double>(Larkspur::Bench::AllocationCount() - before) / static_cast<double>(frames);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_IdleGameFrame)->Iterations(1000);

} // namespace
