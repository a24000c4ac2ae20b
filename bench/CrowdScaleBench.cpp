// The market at crowds of 50 to 1,000 customers: the shipped market repeated to 48 sections, with
// customer counts that go up to a thousand (content laid over it from bench/crowd-market/). A crowd
// shops in as many sections as it fills at about five customers each, their desks unlocked; the
// customer counts are corrected until the crowd is the size asked for, then the market is stepped
// at 60 frames per simulated second. Reports the frame cost per customer, which should stay flat as
// the crowd grows, the simulated seconds per wall second, and how many customers came and left while
// measuring. BM_CrowdHour runs an hour of the largest crowd once and reports its memory, and fails
// when a customer is stuck: one still in the market long after any customer's visit should be over
// (each such customer is described on standard error: what it does, where it stands and walks).
#include "ShippedGame.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/market/MarketSection.h"
#include "game/market/MarketSectionService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerSpawner.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "game/market/customers/behaviors/CustomerExitingBehavior.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"
#include "game/market/customers/interactions/IInteraction.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <unistd.h>

namespace {

constexpr float FrameTime = 1.0f / 60;
// A visit at the largest crowd (shelf, queue of five, service, exit) takes a few minutes at most;
// a customer still in the market after ten has been left stuck.
constexpr double StuckAfterSeconds = 600;

using Larkspur::Market::Customers::Customer;

std::string Describe(const glm::vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

// What a customer does and how it walks, for the report of a stuck one.
std::string Describe(Customer& customer) {
    namespace Behaviors = Larkspur::Market::Customers::Behaviors;
    std::string text = customer.MarketSection() ? customer.MarketSection()->SectionId() : "no section";
    Behaviors::CustomerBehaviorBase* behavior = customer.Behavior();
    if (auto* interaction = dynamic_cast<Behaviors::CustomerInteractionBehavior*>(behavior)) {
        text += fmt::format(", interaction in state {}", static_cast<int>(interaction->State()));
        if (auto* point = interaction->InteractionPoint()) {
            text += " at the point " + Describe(point->InteractionStartLocator().Position());
        }
    } else if (auto* cash = dynamic_cast<Behaviors::CustomerCashDeskBehavior*>(behavior)) {
        text += fmt::format(", cash desk in state {}", static_cast<int>(cash->State()));
        if (const auto* desk = cash->CashDesk()) {
            text += fmt::format(" at {} (place {} of {}, slot {}, serving {})", desk->Name(),
                                desk->GetIndexInQueue(customer), desk->ClientsCount(),
                                Describe(desk->GetPositionInQueue(customer)), desk->IsServiceInProgress());
        }
    } else if (dynamic_cast<Behaviors::CustomerExitingBehavior*>(behavior)) {
        text += customer.IsResigned() ? ", leaving by the resignation exit" : ", leaving by the section exit";
    }
    text += ", at " + Describe(customer.GetTransform().Position());
    if (const Engine::NavMeshAgent* agent = customer.navigation.Get()) {
        text += fmt::format(", walking to {} ({:.2f} m left), velocity {}, stopped {}, standing {}, "
                            "path pending {}, on the mesh {}",
                            Describe(agent->Destination()), agent->RemainingDistance(),
                            Describe(agent->Velocity()), agent->IsStopped(), agent->IsStanding(),
                            agent->PathPending(), agent->IsOnNavMesh());
    }
    return text;
}

struct CrowdMarket {
    std::filesystem::path folder;
    std::unique_ptr<Larkspur::Bench::ShippedGame> game;
    Engine::World* world = nullptr;
    std::vector<Engine::Subscription> watches;
    std::uint64_t spawned = 0;
    std::string problem;
    // Every customer spawned and still there, with the simulated time it came.
    struct Visit {
        Engine::Ref<Customer> customer;
        double came = 0;
    };
    std::vector<Visit> visits;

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
        // Small crowds shop in fewer sections, about five customers a section (a section holds at
        // least 2 shoppers); the others are switched off, so the cost per customer is the crowd's.
        const std::vector<Larkspur::Market::IMarketSection*> all =
            Larkspur::Market::MarketSectionService::GetInstance()->Entities();
        const int used = std::clamp(customers / 5, 1, static_cast<int>(all.size()));
        for (std::size_t i = static_cast<std::size_t>(used); i < all.size(); ++i) {
            if (auto* section = dynamic_cast<Larkspur::Market::MarketSection*>(all[i])) {
                section->GetSceneObject().SetActive(false);
            }
        }
        const std::vector<Larkspur::Market::IMarketSection*> sections(all.begin(), all.begin() + used);
        for (auto* section : sections) {
            for (auto* desk : section->CashDesks()) {
                desk->Unlock();
            }
        }
        for (auto* spawner : world->FindObjectsOfType<Larkspur::Market::Customers::CustomerSpawner>()) {
            // Filled in a simulated minute or two whatever the count.
            spawner->minCustomerSpawnDelay = 0.05f;
            spawner->maxCustomerSpawnDelay = 0.2f;
            watches.push_back(spawner->CustomerSpawned.Subscribe([this](Customer& customer) {
                ++spawned;
                visits.push_back({Engine::Ref<Customer>(&customer), world->GetTime().TimeSinceStart()});
            }));
        }
        // Customers of a section shopping at once: 2 at level 0, one more a level. Those on their way
        // out come on top, so the counts start below the total and are corrected from the crowd
        // measured after filling (averaged over the last half minute of each round), three times.
        double shopping = customers / 1.17;
        for (int round = 0; round < 4; ++round) {
            const int total = std::max(2 * used, static_cast<int>(std::lround(shopping)));
            for (int i = 0; i < used; ++i) {
                const int share = total / used + (i < total % used ? 1 : 0);
                auto& count = sections[static_cast<std::size_t>(i)]->Upgrades().CustomerCountUpgrade();
                count.Level().SetValue(std::min(count.MaxLevel(), std::max(0, share - 2)));
            }
            const int seconds = round == 0 ? 120 : 60;
            double measured = 0;
            for (int second = 0; second < seconds; ++second) {
                for (int i = 0; i < 60; ++i) {
                    world->Step(FrameTime);
                }
                if (second >= seconds - 30) {
                    measured += static_cast<double>(Customers()) / 30;
                }
            }
            if (round < 3 && measured > 0) {
                shopping *= customers / measured;
            }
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
    // Forgets the customers that left; the customers there for more than olderThan seconds are
    // described on standard error and counted.
    std::size_t Stuck(double olderThan) {
        const double now = world->GetTime().TimeSinceStart();
        std::size_t stuck = 0;
        std::erase_if(visits, [](const Visit& visit) { return visit.customer.Get() == nullptr; });
        for (const Visit& visit : visits) {
            if (now - visit.came > olderThan) {
                ++stuck;
                std::fprintf(stderr, "stuck for %.0f s: %s\n", now - visit.came,
                             Describe(*visit.customer.Get()).c_str());
            }
        }
        return stuck;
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

long ResidentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// One simulated hour of the 1,000-customer market, run once: every customer that was there at the
// start has left by the end, those that came and left are counted, and the resident memory at the
// start and at the end shows whether the market holds on to anything.
void BM_CrowdHour(benchmark::State& state) {
    CrowdMarket market(static_cast<int>(state.range(0)));
    if (!market.problem.empty()) {
        state.SkipWithError(market.problem.c_str());
        return;
    }
    std::vector<Engine::Ref<Larkspur::Market::Customers::Customer>> first;
    for (auto* customer : market.world->FindObjectsOfType<Larkspur::Market::Customers::Customer>()) {
        first.emplace_back(customer);
    }
    const std::size_t before = first.size();
    const std::uint64_t spawnedBefore = market.spawned;
    const long rssStart = ResidentKilobytes();
    long rssHalf = 0;
    constexpr int Frames = 3600 * 60;
    for (auto _ : state) {
        for (int i = 0; i < Frames; ++i) {
            market.world->Step(FrameTime);
            if (i == Frames / 2) {
                rssHalf = ResidentKilobytes();
            }
            // Forgets those that left, so that the list stays the crowd's size.
            if (i % (60 * 60) == 0) {
                market.Stuck(Frames);
            }
        }
    }
    const std::size_t stuck = market.Stuck(StuckAfterSeconds);
    const std::size_t after = market.Customers();
    const double came = static_cast<double>(market.spawned - spawnedBefore);
    std::size_t stillThere = 0;
    for (const auto& customer : first) {
        stillThere += customer.Get() != nullptr ? 1 : 0;
    }
    state.counters["customers_start"] = static_cast<double>(before);
    state.counters["customers_end"] = static_cast<double>(after);
    state.counters["came"] = came;
    state.counters["left"] = came + static_cast<double>(before) - static_cast<double>(after);
    state.counters["first_still_there"] = static_cast<double>(stillThere);
    state.counters["stuck"] = static_cast<double>(stuck);
    state.counters["rss_start_kb"] = static_cast<double>(rssStart);
    state.counters["rss_half_kb"] = static_cast<double>(rssHalf);
    state.counters["rss_end_kb"] = static_cast<double>(ResidentKilobytes());
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(3600.0, benchmark::Counter::kIsRate);
    if (stuck > 0 || stillThere > 0) {
        static std::string error;
        error = fmt::format("{} customers stuck for over {:.0f} s, {} of those there at the start never left",
                            stuck, StuckAfterSeconds, stillThere);
        state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_CrowdHour)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
