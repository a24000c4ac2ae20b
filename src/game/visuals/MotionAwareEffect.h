// MotionAwareEffect: one effect in two versions, played by an authored call ("Play()"): the lively
// particle system `effect`, or `calmEffect` while the player's reduce-motion switch is on. An effect
// that tells the player something (the coins of a sale) keeps telling it with reduced motion, only
// gently; one without a calm version plays nothing then.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class ParticleSystem;
}

namespace Larkspur::Visuals {

class MotionAwareEffect : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<MotionAwareEffect>& d);

    Engine::Ref<Engine::ParticleSystem> effect;
    Engine::Ref<Engine::ParticleSystem> calmEffect;

    // Returns the system played, or null.
    Engine::ParticleSystem* Play();
};

} // namespace Larkspur::Visuals
