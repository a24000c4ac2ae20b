// The whole shipped market at full crowd: every section and cash desk unlocked, every customer-count upgrade
// at its highest level, stepped at 60 frames per simulated second. Reports the frame cost, its navigation
// share (the crowd step alone, measured on the same state), the cost per customer and the allocations per
// frame.
#include "AllocationCounter.h"
#include "ShippedGame.h"
#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/market/MarketSectionService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerSpawner.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr float FrameTime = 1.0f / 60;

struct FullMarket {
    Larkspur::Bench::ShippedGame game{"market"};
    Engine::World* world = &game.World();
    std::string problem = game.Problem();

    FullMarket() {
        if (!problem.empty()) {
            return;
        }
        if (world->GetSystem<Engine::NavigationSystem>().CollectSceneSource().floors.empty()) {
            problem = "the shipped scene has no market to walk in";
            return;
        }
        if (auto* unlock = world->FindObjectOfType<Larkspur::DebugUtils::UnlockSectionsDebugAction>()) {
            unlock->UnlockSections();
        }
        for (auto* section : Larkspur::Market::MarketSectionService::GetInstance()->Entities()) {
            auto& count = section->Upgrades().CustomerCountUpgrade();
            count.Level().SetValue(std::min(count.MaxLevel(), 1000));
            for (auto* desk : section->CashDesks()) {
                desk->Unlock();
            }
        }
        // Fill the market: two simulated minutes.
        for (int i = 0; i < 120 * 60; ++i) {
            world->Step(FrameTime);
        }
    }
    std::size_t Customers() const {
        return world->FindObjectsOfType<Larkspur::Market::Customers::Customer>().size();
    }
};

FullMarket& Market() {
    static FullMarket market;
    return market;
}

void BM_FullMarketFrame(benchmark::State& state) {
    FullMarket& market = Market();
    if (!market.problem.empty()) {
        state.SkipWithError(market.problem.c_str());
        return;
    }
    // Frames in which a customer was spawned allocate for the new customer; every other frame should
    // allocate nothing, however many customers walk, queue and pay.
    bool spawned = false;
    std::vector<Engine::Subscription> watches;
    for (auto* spawner :
         market.world->FindObjectsOfType<Larkspur::Market::Customers::CustomerSpawner>(true)) {
        watches.push_back(spawner->CustomerSpawned.Subscribe(
            [&](Larkspur::Market::Customers::Customer&) { spawned = true; }));
    }
    const std::uint64_t before = Larkspur::Bench::AllocationCount();
    std::uint64_t frames = 0;
    std::uint64_t quietFrames = 0;
    std::uint64_t quietAllocations = 0;
    for (auto _ : state) {
        spawned = false;
        const std::uint64_t frameStart = Larkspur::Bench::AllocationCount();
        market.world->Step(FrameTime);
        ++frames;
        if (!spawned) {
            ++quietFrames;
            quietAllocations += Larkspur::Bench::AllocationCount() - frameStart;
        }
    }
    state.counters["allocs/frame_without_spawn"] =
        quietFrames > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0;
    const double customers = static_cast<double>(market.Customers());
    state.counters["customers"] = customers;
    state.counters["allocs/frame"] =
        static_cast<double>(Larkspur::Bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frames) * FrameTime, benchmark::Counter::kIsRate);
    state.counters["per_customer_us"] =
        benchmark::Counter(static_cast<double>(frames) * customers * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullMarketFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The crowd step alone on the same market, for the navigation share of a frame.
void BM_FullMarketNavigationOnly(benchmark::State& state) {
    FullMarket& market = Market();
    if (!market.problem.empty()) {
        state.SkipWithError(market.problem.c_str());
        return;
    }
    auto& navigation = market.world->GetSystem<Engine::NavigationSystem>();
    for (auto _ : state) {
        navigation.Step(*market.world);
    }
    state.counters["customers"] = static_cast<double>(market.Customers());
}
BENCHMARK(BM_FullMarketNavigationOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
