// EffectGroup: an effect, a sound and an event to fire together, held by a component as an authored
// field (the customer's product-picked effect):
//
//   "onProductPicked": {"effectsParent": "Model/Bone", "onInvoke": [
//       {"target": "Model/Held/Basket/Product:ScalePunch", "action": "Play()"}]}
//
// (a "prefab" template, with "spawnAsChild", makes a copy per invocation: for rare effects only, as
// every copy costs its allocations).
//
// Invoke: (1) a copy of prefab, when set, at the position and rotation of effectsParent (the origin
// and no rotation without one), as its child when spawnAsChild is set, else at the top of the
// scene; (2) soundEvent, when set, through the sound event controller, following effectsParent,
// not looped; (3) onInvoke. A group with nothing set does nothing.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Engine {
class SceneObject;
class World;
namespace Content {
class ContentTemplate;
}
} // namespace Engine

namespace Orlo::Modules::SoundEvents {
class SoundEvent;
}

namespace Larkspur::Visuals {

struct EffectGroup {
    Engine::Ref<Engine::SceneObject> effectsParent;
    std::shared_ptr<Engine::Content::ContentTemplate> prefab;
    bool spawnAsChild = false;
    std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent> soundEvent;
    Engine::Content::CallbackList onInvoke;

    static void Describe(Engine::Content::TypeDescription<EffectGroup>& d);

    // Returns the spawned copy of prefab, or null when none was made.
    Engine::SceneObject* Invoke(Engine::World& world) const;
};

} // namespace Larkspur::Visuals
