/*
 * Builds one endlessly looping rotation at start and from then on only restarts or rewinds it.
 * Play and Stop record the wish in `wanted`, and Apply brings the sequence in line with that wish
 * and the reduce-motion switch. A Play that comes before Start is remembered and takes effect when
 * Start calls Apply.
 */
#include "game/visuals/IconShakeTween.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "game/applicationsetup/ReducedMotion.h"

namespace Larkspur::Visuals {

void IconShakeTween::Describe(Engine::Content::TypeDescription<IconShakeTween>& d) {
    d.Field("angle", &IconShakeTween::angle);
    d.Field("duration", &IconShakeTween::duration);
    d.Action("Play", &IconShakeTween::Play);
    d.Action("Stop", &IconShakeTween::Stop);
}

void IconShakeTween::Start() {
    Engine::Transform& transform = GetTransform();
    // With the default values one pass lasts 0.4 seconds: 0.2 to -4 degrees, then 0.2 to +4.
    Engine::Sequence shake = Engine::Sequence::Create(GetWorld());
    shake.Append(Engine::DoLocalRotate(transform, {0, 0, -angle}, duration))
        .Append(Engine::DoLocalRotate(transform, {0, 0, angle}, duration));
    shake.SetLoops(-1, Engine::LoopType::Restart).SetTarget(*this);
    sequence = shake;
    sequence.Rewind();
    built = true;
    motionSubscription =
        GetWorld().GetSystem<ApplicationSetup::ReducedMotion>().Changed.Subscribe([this](bool) { Apply(); });
    Apply();
}

void IconShakeTween::OnDestroy() {
    motionSubscription.Dispose();
}

void IconShakeTween::Play() {
    wanted = true;
    // Restarts even a shake that is running, whereas Apply leaves a running one alone.
    if (built && !ApplicationSetup::ReducedMotion::IsOn()) {
        sequence.Restart();
    }
}

void IconShakeTween::Stop() {
    wanted = false;
    Apply();
}

void IconShakeTween::Apply() {
    if (!built) {
        return;
    }
    if (wanted && !ApplicationSetup::ReducedMotion::IsOn()) {
        if (!sequence.IsPlaying()) {
            sequence.Restart();
        }
    } else {
        sequence.Rewind();
    }
}

} // namespace Larkspur::Visuals
