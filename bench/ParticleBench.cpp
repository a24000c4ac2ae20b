// Particle effects at a busy moment: `range(0)` systems (a market's worth of desks) each bursting
// 8 coins every 0.25 s, simulated and added to the frame's draw list every frame. Reports the
// particles alive, the batches they make and the allocations per frame once the pools and lists
// have reached their size (there should be none).
#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

void BM_ParticleBurstsSimulatedAndDrawn(benchmark::State& state) {
    Engine::World world;
    Engine::SceneObject& cameraObject = world.CreateObject("Camera");
    cameraObject.SetTag(Engine::Camera::MainCameraTag);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    cameraObject.GetTransform().SetPosition({0, 20, -20});
    cameraObject.GetTransform().SetEulerAngles({45, 0, 0});
    const auto coin = std::make_shared<Engine::Mesh>(Engine::PrimitiveType::Cylinder, 10);
    const auto gold = std::make_shared<Engine::Material>();
    std::vector<Engine::ParticleSystem*> systems;
    for (int i = 0; i < state.range(0); ++i) {
        Engine::SceneObject& object = world.CreateObject("Coins");
        object.SetActive(false);
        // Rows of eight, 3 units apart in x and 1 in z: system 10 has i % 8 = 2 and i / 8 = 1, so
        // it stands at x = 2 * 3 - 12 = -6, z = 1.
        object.GetTransform().SetPosition(
            {static_cast<float>(i % 8) * 3.0f - 12.0f, 1, static_cast<float>(i / 8)});
        auto& system = object.AddComponent<Engine::ParticleSystem>();
        system.mesh = coin;
        system.material = gold;
        system.renderMode = Engine::ParticleRenderMode::Mesh;
        // Room for every coin alive at once: a coin lives at most 0.9 s and a burst comes every
        // 0.25 s, so up to four bursts overlap, 4 * 8 = 32.
        system.maxParticles = 32;
        system.duration = 0.25f;
        system.looping = true;
        system.bursts = {{0.0f, 8}};
        system.startLifetime = {0.7f, 0.9f};
        system.startSpeed = {3.0f, 4.0f};
        // A different fixed seed for each system, so the bursts are not copies of each other and a
        // run can be repeated.
        system.seed = static_cast<std::uint32_t>(i + 1);
        // Activated only now, so the system becomes active with all its settings in place.
        object.SetActive(true);
        system.Play();
        systems.push_back(&system);
    }
    auto& renderer = world.GetSystem<Engine::RenderSystem>();
    Engine::DrawList list;
    // Two simulated seconds, over twice the longest lifetime, so the number of live coins has
    // levelled off. The draw list is built here too, because its storage has to grow before
    // allocations are counted.
    for (int i = 0; i < 120; ++i) {
        world.Step(kFrame);
        renderer.BuildDrawList(camera, list);
    }
    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    std::size_t particles = 0;
    for (auto _ : state) {
        const std::uint64_t before = Larkspur::Bench::AllocationCount();
        // Simulated directly instead of through World::Step, which keeps the rest of the world's
        // frame out of the time and the allocation count.
        for (Engine::ParticleSystem* system : systems) {
            system->Simulate(kFrame);
        }
        renderer.BuildDrawList(camera, list);
        allocations += Larkspur::Bench::AllocationCount() - before;
        benchmark::DoNotOptimize(list.instances.data());
        particles += list.instances.size();
        ++frames;
    }
    state.counters["particles"] = static_cast<double>(particles) / static_cast<double>(frames);
    // Taken from the last frame's list, while the particle count above is an average over all
    // measured frames.
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_ParticleBurstsSimulatedAndDrawn)->Arg(8)->Arg(32);

} // namespace
