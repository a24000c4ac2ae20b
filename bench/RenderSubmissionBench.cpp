// Render submission of the full market at full crowd (every section unlocked, sixteen levels up,
// a crowd grown over 40 s of play): building the frame's draw list from the main camera and handing
// it to the headless device, which records it as a GPU device would receive it. The world steps
// between frames, untimed, so customers move and the list changes; the allocations counted are
// those of the render path alone: a frame may grow the lists past their earlier size, a steady
// frame (no more to draw than before) allocates nothing.
#include "AllocationCounter.h"
#include "ShippedGame.h"
#include "app/DebugStartOptions.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "game/camera/RailCameraController.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60;

// range(0): the section in view, 0 (greengrocer) to 3 (food court), 20 m apart along the rail.
void BM_RenderSubmissionFullCrowd(benchmark::State& state) {
    Larkspur::Bench::ShippedGame game("render-submission");
    if (!game.Problem().empty()) {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    Engine::World& world = game.World();
    Larkspur::App::DebugStartOptions options;
    options.addLevels = 16;
    options.unlockSections = true;
    options.addMoney = 100000;
    Larkspur::App::ApplyDebugStartOptions(world, options);
    for (int i = 0; i < 40 * 60; ++i) {
        world.Step(kFrame);
    }
    Engine::Camera* camera = Engine::Camera::Main(world);
    auto* rail = camera
                     ? camera->GetSceneObject().GetComponent<Larkspur::CameraControl::RailCameraController>()
                     : nullptr;
    if (!rail) {
        state.SkipWithError("the scene has no rail camera");
        return;
    }
    rail->JumpToStart();
    rail->ScrollAlong(20.0f * static_cast<float>(state.range(0)));
    auto& renderer = world.GetSystem<Engine::RenderSystem>();
    Engine::HeadlessRenderDevice device({540, 960});
    Engine::DrawList list;
    for (int i = 0; i < 3; ++i) {
        renderer.BuildDrawList(*camera, list);
        device.Submit(list);
    }
    std::uint64_t frames = 0;
    std::uint64_t allocations = 0;
    std::uint64_t drawCalls = 0;
    // Frames that draw no more instances, batches or shadows than an earlier one: nothing may grow.
    std::uint64_t steadyFrames = 0;
    std::uint64_t steadyAllocations = 0;
    std::size_t mostInstances = list.instances.size();
    std::size_t mostBatches = list.batches.size();
    std::size_t mostShadows = list.shadows.size();
    for (auto _ : state) {
        state.PauseTiming();
        world.Step(kFrame);
        state.ResumeTiming();
        const std::uint64_t before = Larkspur::Bench::AllocationCount();
        renderer.BuildDrawList(*camera, list);
        device.Submit(list);
        const std::uint64_t made = Larkspur::Bench::AllocationCount() - before;
        allocations += made;
        if (list.instances.size() <= mostInstances && list.batches.size() <= mostBatches &&
            list.shadows.size() <= mostShadows) {
            ++steadyFrames;
            steadyAllocations += made;
        }
        mostInstances = std::max(mostInstances, list.instances.size());
        mostBatches = std::max(mostBatches, list.batches.size());
        mostShadows = std::max(mostShadows, list.shadows.size());
        drawCalls += list.DrawCalls();
        ++frames;
    }
    const auto n = static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["allocs/steady"] = static_cast<double>(steadyAllocations) /
                                      static_cast<double>(std::max<std::uint64_t>(steadyFrames, 1));
    state.counters["draws/frame"] = static_cast<double>(drawCalls) / n;
    state.counters["instances"] = static_cast<double>(list.instances.size());
}
BENCHMARK(BM_RenderSubmissionFullCrowd)->DenseRange(0, 3)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
