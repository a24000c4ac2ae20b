// Ray casts against a market-sized scene: 200 colliders (120 boxes for shelves, desks and section
// triggers, some turned; 80 spheres for customers) on a 40 x 40 floor, cast at from a camera above
// and behind, as the rail camera looks at the market.
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

#include <array>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace Engine;

constexpr int kBoxes = 120;
constexpr int kSpheres = 80;
constexpr int kRays = 64;

struct Scene {
    World world;
    std::vector<SphereCollider*> customers;
    std::array<Ray, kRays> rays;

    Scene() {
        world.GetLog().SetEcho(false);
        Random& random = world.GetRandom();
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& object = world.CreateObject("Box");
            object.SetLayer(i % 3);
            object.GetTransform().SetPosition({random.Range(-20.f, 20.f), 0.5f, random.Range(-20.f, 20.f)});
            object.GetTransform().SetEulerAngles({0, i % 4 == 0 ? random.Range(0.f, 360.f) : 0.f, 0});
            auto& box = object.AddComponent<BoxCollider>();
            box.size = {random.Range(0.5f, 3.f), 1.0f, random.Range(0.5f, 3.f)};
            box.isTrigger = i % 10 == 0;
        }
        for (int i = 0; i < kSpheres; ++i) {
            SceneObject& object = world.CreateObject("Customer");
            object.SetLayer(3);
            object.GetTransform().SetPosition({random.Range(-20.f, 20.f), 0.9f, random.Range(-20.f, 20.f)});
            customers.push_back(&object.AddComponent<SphereCollider>());
        }
        // Half the rays aim at an object (as a tap on a customer or shelf does), half at the floor.
        const glm::vec3 camera(0, 25, -30);
        const auto& objects = world.RootObjects();
        for (int i = 0; i < kRays; ++i) {
            const glm::vec3 target =
                i % 2 == 0 ? objects[static_cast<std::size_t>(random.Range(0, kBoxes + kSpheres))]
                                 ->GetTransform()
                                 .Position()
                           : glm::vec3(random.Range(-20.f, 20.f), 0, random.Range(-20.f, 20.f));
            rays[static_cast<std::size_t>(i)] = {camera, target - camera};
        }
    }
};

void BM_RaycastNonAlloc(benchmark::State& state) {
    Scene scene;
    PhysicsSystem& physics = scene.world.GetSystem<PhysicsSystem>();
    std::vector<RaycastHit> hits(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        found += physics.RaycastNonAlloc(scene.rays[next++ % kRays], hits, 1000.0f);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/cast"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastNonAlloc)->Arg(1)->Arg(8)->Arg(32);

void BM_RaycastNearestOnLayer(benchmark::State& state) {
    Scene scene;
    PhysicsSystem& physics = scene.world.GetSystem<PhysicsSystem>();
    std::size_t next = 0;
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            physics.Raycast(scene.rays[next++ % kRays], hit, 1000.0f, LayerMask::FromLayer(3)));
    }
}
BENCHMARK(BM_RaycastNearestOnLayer);

// Every customer moved since the last cast: each sphere rebuilds its cached world shape.
void BM_RaycastNonAllocAfterCustomersMoved(benchmark::State& state) {
    Scene scene;
    PhysicsSystem& physics = scene.world.GetSystem<PhysicsSystem>();
    std::array<RaycastHit, 8> hits;
    std::size_t next = 0;
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset > 1.0f ? 0.0f : offset + 0.01f;
        for (SphereCollider* customer : scene.customers) {
            customer->GetTransform().Translate({offset * 0.001f, 0, 0});
        }
        benchmark::DoNotOptimize(physics.RaycastNonAlloc(scene.rays[next++ % kRays], hits, 1000.0f));
    }
}
BENCHMARK(BM_RaycastNonAllocAfterCustomersMoved);

} // namespace
