/*
 * Loops a wobble and a rest as one sequence from the first frame, with the reduce-motion switch
 * deciding whether it runs. Start applies the switch's present state, and the subscription passes
 * on later changes until OnDestroy.
 */
#include "game/visuals/PunchTween.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "game/applicationsetup/ReducedMotion.h"

namespace Larkspur::Visuals {

void PunchTween::Describe(Engine::Content::TypeDescription<PunchTween>& d) {
    d.Field("angle", &PunchTween::angle);
}

void PunchTween::Start() {
    // The rest is part of the loop, so one pass takes 2 + 5 = 7 seconds.
    Engine::Sequence wobble = Engine::Sequence::Create(GetWorld());
    wobble
        .Append(Engine::DoPunchRotation(GetTransform(), {0, 0, angle}, PunchDuration, PunchVibrato,
                                        PunchElasticity))
        .AppendInterval(RestDuration);
    wobble.SetLoops(-1, Engine::LoopType::Restart).SetTarget(*this);
    sequence = wobble;
    auto& motion = GetWorld().GetSystem<ApplicationSetup::ReducedMotion>();
    motionSubscription = motion.Changed.Subscribe([this](bool reduce) { Apply(reduce); });
    Apply(motion.On());
}

void PunchTween::OnDestroy() {
    motionSubscription.Dispose();
}

void PunchTween::Apply(bool reduceMotion) {
    if (reduceMotion) {
        // Rewinding rather than pausing brings the icon back to its starting rotation instead of
        // freezing it askew.
        sequence.Rewind();
    } else if (!sequence.IsPlaying()) {
        sequence.Restart();
    }
}

} // namespace Larkspur::Visuals
