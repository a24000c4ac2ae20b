/*
 * Fires one bundle of effects: Invoke spawns the optional prefab, plays the optional sound and
 * then raises onInvoke. It returns the spawned object, or nullptr when no prefab is set.
 */
#include "game/visuals/EffectGroup.h"

#include "engine/World.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/TypeDescription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/sound/SoundEvent.h"
#include "game/sound/SoundEventController.h"

namespace Larkspur::Visuals {

void EffectGroup::Describe(Engine::Content::TypeDescription<EffectGroup>& d) {
    d.Field("effectsParent", &EffectGroup::effectsParent);
    d.Field("prefab", &EffectGroup::prefab);
    d.Field("spawnAsChild", &EffectGroup::spawnAsChild);
    d.Field("soundEvent", &EffectGroup::soundEvent);
    d.Field("onInvoke", &EffectGroup::onInvoke);
}

Engine::SceneObject* EffectGroup::Invoke(Engine::World& world) const {
    Engine::SceneObject* parent = effectsParent.Get();
    Engine::SceneObject* spawned = nullptr;
    if (prefab) {
        glm::vec3 position(0.0f);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        // Without a parent the prefab appears at the origin, unrotated.
        if (parent != nullptr) {
            position = parent->GetTransform().Position();
            rotation = parent->GetTransform().Rotation();
        }
        // The parent's position and rotation are used either way; spawnAsChild decides only
        // whether the new object is attached to it.
        spawned = &world.Instantiate(*prefab, spawnAsChild ? parent : nullptr, position, rotation);
    }
    if (soundEvent) {
        Orlo::Modules::SoundEvents::SoundEventController::PlaySound(soundEvent, parent, false);
    }
    // Raised last, and even when neither prefab nor sound is set.
    onInvoke.Invoke();
    return spawned;
}

} // namespace Larkspur::Visuals
