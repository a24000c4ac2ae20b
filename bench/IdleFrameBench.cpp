// One frame of an idle game (autosave timer, game clock, statistics, boosters counting down), and
// the allocations it makes: none are allowed.
#include "AllocationCounter.h"
#include "ShippedGame.h"
#include "game/economy/boosters/BoosterService.h"

#include <benchmark/benchmark.h>

namespace {

void BM_IdleGameFrame(benchmark::State& state) {
    Larkspur::Bench::ShippedGame game("idle");
    if (!game.Problem().empty()) {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    Engine::World& world = game.World();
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
BENCHMARK(BM_IdleGameFrame)->Iterations(1000);

} // namespace
