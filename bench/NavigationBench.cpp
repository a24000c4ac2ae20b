// Navigation speed: building the navigation mesh of a four-section market, and one frame of the
// crowd with 200 customers walking to random points, for each obstacle-avoidance quality. The
// crowd frame is a whole World::Step (crowd update and transform writes) plus what customers do
// each frame: poll their remaining distance and pick a new destination on arrival. It counts the
// heap allocations of the measured frames ("allocs"), which should be none.
#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"

#include <array>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using Engine::NavMeshAgent;
using Engine::NavMeshSource;
using Engine::ObstacleAvoidanceType;

constexpr int kSections = 4;
constexpr float kSectionSize = 20.0f;
constexpr float kMarketLength = kSections * kSectionSize;
constexpr int kCustomers = 200;
constexpr float kFrame = 1.0f / 60.0f;

// Four 20 x 20 m sections along x (80 x 20 m). Each has four rows of two 6 m shelves, three cash
// desks, four displays turned 45 degrees, and a partition wall to the next section with a 4 m gap.
NavMeshSource FourSectionMarket() {
    NavMeshSource source;
    for (int section = 0; section < kSections; ++section) {
        const float cx = -kMarketLength * 0.5f + kSectionSize * (static_cast<float>(section) + 0.5f);
        source.floors.push_back({{cx, -0.1f, 0.0f}, {kSectionSize, 0.2f, kSectionSize}, 0.0f});
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 2; ++column) {
                source.obstacles.push_back({{cx - 4.5f + 9.0f * static_cast<float>(column), 0.9f,
                                             -7.0f + 3.0f * static_cast<float>(row)},
                                            {6.0f, 1.8f, 0.6f},
                                            0.0f});
            }
        }
        for (int desk = 0; desk < 3; ++desk) {
            source.obstacles.push_back(
                {{cx - 5.0f + 5.0f * static_cast<float>(desk), 0.5f, 5.0f}, {2.0f, 1.0f, 0.8f}, 0.0f});
        }
        for (int display = 0; display < 4; ++display) {
            source.obstacles.push_back(
                {{cx - 6.0f + 4.0f * static_cast<float>(display), 0.4f, 8.0f}, {1.2f, 0.8f, 1.2f}, 45.0f});
        }
        if (section + 1 < kSections) {
            const float wallX = cx + kSectionSize * 0.5f;
            source.obstacles.push_back({{wallX, 1.5f, -6.0f}, {0.2f, 3.0f, 8.0f}, 0.0f});
            source.obstacles.push_back({{wallX, 1.5f, 6.0f}, {0.2f, 3.0f, 8.0f}, 0.0f});
        }
    }
    return source;
}

void BM_NavMeshBuildFourSections(benchmark::State& state) {
    const NavMeshSource source = FourSectionMarket();
    Engine::World world; // collects the log of a failed build
    world.GetLog().SetEcho(false);
    int polygons = 0;
    for (auto _ : state) {
        const auto mesh = Engine::NavMeshBuilder::Build(source);
        if (!mesh) {
            state.SkipWithError("build failed");
            return;
        }
        polygons = mesh->PolygonCount();
    }
    state.counters["polygons"] = polygons;
    state.counters["obstacles"] = static_cast<double>(source.obstacles.size());
}
BENCHMARK(BM_NavMeshBuildFourSections)->Unit(benchmark::kMillisecond);

// Random points of the mesh, drawn before timing.
std::vector<glm::vec3> RandomPoints(Engine::NavigationSystem& navigation, Engine::Random& random, int count) {
    std::vector<glm::vec3> points;
    while (static_cast<int>(points.size()) < count) {
        const glm::vec3 candidate(random.Range(-kMarketLength * 0.5f, kMarketLength * 0.5f), 0.0f,
                                  random.Range(-kSectionSize * 0.5f, kSectionSize * 0.5f));
        glm::vec3 onMesh;
        if (navigation.SamplePosition(candidate, glm::vec3(0.1f, 1.0f, 0.1f), onMesh)) {
            points.push_back(onMesh);
        }
    }
    return points;
}

const char* QualityName(ObstacleAvoidanceType type) {
    constexpr std::array<const char*, 5> names = {"none", "low", "medium", "good", "high"};
    return names[static_cast<std::size_t>(type)];
}

void BM_NavCrowdStep(benchmark::State& state) {
    const auto quality = static_cast<ObstacleAvoidanceType>(state.range(0));
    Engine::World world;
    world.GetLog().SetEcho(false);
    auto& navigation = world.GetSystem<Engine::NavigationSystem>();
    if (!navigation.Build(FourSectionMarket())) {
        state.SkipWithError("build failed");
        return;
    }
    Engine::Random random(0x4e41'5643'524f'5744ULL);
    const std::vector<glm::vec3> starts = RandomPoints(navigation, random, kCustomers);
    const std::vector<glm::vec3> targets = RandomPoints(navigation, random, 4096);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kCustomers; ++i) {
        Engine::SceneObject& object = world.CreateObject("Customer");
        object.GetTransform().SetPosition(starts[static_cast<std::size_t>(i)]);
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        agent.SetObstacleAvoidance(quality);
        agent.SetSpeed(random.Range(1.5f, 3.5f));
        agents.push_back(&agent);
    }
    std::size_t nextTarget = 0;
    const auto walkOn = [&] {
        for (NavMeshAgent* agent : agents) {
            if (!agent->PathPending() && agent->RemainingDistance() < 0.1f) {
                agent->SetDestination(targets[nextTarget]);
                nextTarget = (nextTarget + 1) % targets.size();
            }
        }
    };
    walkOn();
    // Two seconds to plan every first path and spread out.
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(kFrame);
        walkOn();
    }
    const std::uint64_t allocationsBefore = Larkspur::Bench::AllocationCount();
    for (auto _ : state) {
        world.Step(kFrame);
        walkOn();
    }
    const std::uint64_t allocations = Larkspur::Bench::AllocationCount() - allocationsBefore;
    state.SetLabel(QualityName(quality));
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["per_agent"] = benchmark::Counter(
        kCustomers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavCrowdStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
