// The market at crowds of 50 to 1,000 customers: the shipped market repeated to 48 sections, with
// customer counts that go up to a thousand (content laid over it from bench/crowd-market/), every section and
// desk unlocked, filled, then stepped at 60 frames per simulated second. Reports the frame cost per customer,
// which should stay flat as the crowd grows, the simulated seconds per wall second, and how many
// customers came and left while measuring.
#include "ShippedGame.h"
#include "engine/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/market/MarketSectionService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerSpawner.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr float FrameTime = 1.0f / 60;

struct CrowdMarket {
    std::filesystem::path folder;
    std::unique_ptr<Larkspur::Bench::ShippedGame> game;
    Engine::World* world = nullptr;
    std::vector<Engine::Subscription> watches;
    std::uint64_t spawned = 0;
    std::string problem;

    explicit CrowdMarket(int customers)
        : folder(std::filesystem::temp_directory_path() /
                 ("larkspur-crowd-bench-" + std::to_string(::getpid()) + "-" + std::to_string(customers))) {
        namespace fs = std::filesystem;
        const fs::path contentFolder = folder / "content";
        fs::create_directories(folder);
        fs::copy(Larkspur::GameContent::ResolveFolder({}), contentFolder, fs::copy_options::recursive);
        fs::copy(fs::path(__FILE__).parent_path() / "crowd-market", contentFolder,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        game = std::make_unique<Larkspur::Bench::ShippedGame>("crowd-" + std::to_string(customers),
                                                              contentFolder);
        if (!game->Problem().empty()) {
            problem = "the crowd market did not start";
            return;
        }
        world = &game->World();
        if (auto* unlock = world->FindObjectOfType<Larkspur::DebugUtils::UnlockSectionsDebugAction>()) {
            unlock->UnlockSections();
        }
        const auto& sections = Larkspur::Market::MarketSectionService::GetInstance()->Entities();
        // Customers of a section shopping at once: 2 at level 0, one more a level. Those on their
        // way out come on top (about two fifths of the crowd), so the counts are set below the total.
        const int shopping =
            std::max(2 * static_cast<int>(sections.size()), static_cast<int>(0.6 * customers));
        int index = 0;
        for (auto* section : sections) {
            const int share = shopping / static_cast<int>(sections.size()) +
                              (index++ < shopping % static_cast<int>(sections.size()) ? 1 : 0);
            auto& count = section->Upgrades().CustomerCountUpgrade();
            count.Level().SetValue(std::min(count.MaxLevel(), std::max(0, share - 2)));
            for (auto* desk : section->CashDesks()) {
                desk->Unlock();
            }
        }
        for (auto* spawner : world->FindObjectsOfType<Larkspur::Market::Customers::CustomerSpawner>(true)) {
            // Filled in a simulated minute or two whatever the count.
            spawner->minCustomerSpawnDelay = 0.05f;
            spawner->maxCustomerSpawnDelay = 0.2f;
            watches.push_back(spawner->CustomerSpawned.Subscribe(
                [this](Larkspur::Market::Customers::Customer&) { ++spawned; }));
        }
        for (int i = 0; i < 120 * 60; ++i) {
            world->Step(FrameTime);
        }
    }
    ~CrowdMarket() {
        watches.clear();
        game.reset();
        std::filesystem::remove_all(folder);
    }
    std::size_t Customers() const {
        return world->FindObjectsOfType<Larkspur::Market::Customers::Customer>().size();
    }
};

void BM_CrowdFrame(benchmark::State& state) {
    CrowdMarket market(static_cast<int>(state.range(0)));
    if (!market.problem.empty()) {
        state.SkipWithError(market.problem.c_str());
        return;
    }
    const std::size_t before = market.Customers();
    const std::uint64_t spawnedBefore = market.spawned;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        market.world->Step(FrameTime);
        ++frames;
    }
    const std::size_t after = market.Customers();
    const double customers = static_cast<double>(before + after) / 2;
    const double came = static_cast<double>(market.spawned - spawnedBefore);
    state.counters["customers"] = customers;
    state.counters["came"] = came;
    // Those that came, less the growth of the crowd: every one of them walked out.
    state.counters["left"] = came + static_cast<double>(before) - static_cast<double>(after);
    state.counters["crowd_capacity"] = market.world->GetSystem<Engine::NavigationSystem>().CrowdCapacity();
    state.counters["standing"] = market.world->GetSystem<Engine::NavigationSystem>().StandingAgentCount();
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(frames) * FrameTime, benchmark::Counter::kIsRate);
    state.counters["per_customer_us"] =
        benchmark::Counter(static_cast<double>(frames) * customers * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

} // namespace
