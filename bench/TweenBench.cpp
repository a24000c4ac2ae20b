// Per-frame cost of the tween system with 1,000 running tweens, and the heap allocations it makes per
// frame (the steady state must make none). One iteration is one World::Step of 1/60 s; the World has
// nothing else to do, so the time is the tween phase plus the frame loop's fixed overhead.
//
// Shapes: 0 world-space moves of root objects; 1 local moves of children of one parent (as UI
// elements under a canvas); 2 a mix of what the game runs (punches, yoyo scales, blendable bobs,
// fades of a value); 3 a hundred sequences of ten tweens each. BM_TweenChurn creates and completes
// a hundred punches every frame, to show that a warm pool recycles records without allocating.
#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTweens.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace Engine;
using Larkspur::Bench::AllocationCount;

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

class Fader : public Component {
public:
    float alpha = 1.0f;
};

struct Scene {
    World world;
    std::vector<SceneObject*> objects;

    explicit Scene(int shape) {
        world.GetLog().SetEcho(false);
        Random& random = world.GetRandom();
        SceneObject& canvas = world.CreateObject("Canvas");
        for (int i = 0; i < kTweens; ++i) {
            SceneObject& object = world.CreateObject("Tweened", shape == 1 ? &canvas : nullptr);
            object.GetTransform().SetLocalPosition({random.Range(-10.f, 10.f), 0, random.Range(-10.f, 10.f)});
            objects.push_back(&object);
        }
        // Endless loops, so the set of running tweens stays the same while it is measured.
        for (int i = 0; i < kTweens; ++i) {
            Transform& transform = objects[static_cast<std::size_t>(i)]->GetTransform();
            const glm::vec3 to(random.Range(-10.f, 10.f), random.Range(0.f, 2.f), random.Range(-10.f, 10.f));
            const float duration = random.Range(0.5f, 3.0f);
            switch (shape) {
            case 0:
                DoMove(transform, to, duration).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                DoLocalMove(transform, to, duration).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                StartMixed(i, transform, duration);
                break;
            case 3:
                if (i % 10 == 0) {
                    StartSequence(i);
                }
                break;
            }
        }
        for (int i = 0; i < 10; ++i) {
            world.Step(kFrame); // past the start-up of every tween
        }
    }

    void StartMixed(int i, Transform& transform, float duration) {
        switch (i % 4) {
        case 0:
            DoPunchScale(transform, glm::vec3(0.1f), duration, 5, 1).SetLoops(-1);
            break;
        case 1:
            DoScale(transform, 1.04f, 0.3f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            break;
        case 2:
            DoBlendableMoveBy(transform, {0, 0.5f, 0}, 0.5f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        case 3: {
            Fader& fader = transform.GetSceneObject().AddComponent<Fader>();
            DoFade([&fader] { return fader.alpha; }, [&fader](float alpha) { fader.alpha = alpha; }, 0,
                   duration, &fader)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        }
        }
    }

    void StartSequence(int first) {
        Sequence sequence = Sequence::Create(world);
        for (int j = 0; j < 10; ++j) {
            Transform& transform = objects[static_cast<std::size_t>(first + j)]->GetTransform();
            if (j % 2 == 0) {
                sequence.Append(DoLocalMove(transform, {1, 0, 0}, 0.2f).SetRelative());
            } else {
                sequence.Join(DoPunchRotation(transform, {0, 0, 45}, 0.4f, 5, 1));
            }
        }
        sequence.AppendInterval(0.5f).SetLoops(-1);
    }
};

void BM_Step1000Tweens(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        scene.world.Step(kFrame);
    }
    const auto allocations = static_cast<double>(AllocationCount() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(scene.world.GetSystem<TweenSystem>().Count());
}
BENCHMARK(BM_Step1000Tweens)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_TweenChurn(benchmark::State& state) {
    Scene scene(0);
    int completed = 0;
    const auto frame = [&] {
        for (int i = 0; i < 100; ++i) {
            DoPunchScale(scene.objects[static_cast<std::size_t>(i)]->GetTransform(), glm::vec3(0.1f),
                         kFrame * 3, 5, 1)
                .OnComplete([&completed] { ++completed; });
        }
        scene.world.Step(kFrame);
    };
    for (int i = 0; i < 10; ++i) {
        frame(); // warms the pool and the lists
    }
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        frame();
    }
    const auto allocations = static_cast<double>(AllocationCount() - before);
    state.counters["allocs/frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

} // namespace
