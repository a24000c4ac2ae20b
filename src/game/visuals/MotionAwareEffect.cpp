/*
 * Chooses between two particle systems by the reduce-motion switch, read anew at every Play.
 */
#include "game/visuals/MotionAwareEffect.h"

#include "engine/content/TypeDescription.h"
#include "engine/render/ParticleSystem.h"
#include "game/applicationsetup/ReducedMotion.h"

namespace Larkspur::Visuals {

void MotionAwareEffect::Describe(Engine::Content::TypeDescription<MotionAwareEffect>& d) {
    d.Field("effect", &MotionAwareEffect::effect);
    d.Field("calmEffect", &MotionAwareEffect::calmEffect);
    d.Action("Play", [](MotionAwareEffect& self) { self.Play(); });
}

Engine::ParticleSystem* MotionAwareEffect::Play() {
    // There is no fallback from one to the other: an unset choice plays nothing and returns null,
    // even when the other is set.
    Engine::ParticleSystem* system =
        ApplicationSetup::ReducedMotion::IsOn() ? calmEffect.Get() : effect.Get();
    if (system != nullptr) {
        system->Play();
    }
    return system;
}

} // namespace Larkspur::Visuals
