/*
 * Finds which market section the player faces by casting a ray each frame and publishing the hit
 * trigger's section. Each trigger looks up its section once and keeps the pointer, so the
 * per-frame search only reads it.
 */
#include "game/market/triggers/SectionTrigger.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace Larkspur::Market::Triggers {

void SectionTrigger::Start() {
    marketSection = GetComponentInParent<IMarketSection>(true);
}

void PlayerSectionObserver::OnAwake() {
    // A component that does not implement IMarketSection fails the cast and gives null, the same
    // as leaving initialSection unset.
    section.SetValue(initialSection ? dynamic_cast<IMarketSection*>(initialSection.Get()) : nullptr);
}

void PlayerSectionObserver::LateUpdate() {
    const Engine::Ray ray{GetTransform().Position(), GetTransform().Forward()};
    auto& physics = GetWorld().GetSystem<Engine::PhysicsSystem>();
    // hitBuffer has 8 entries, so layers without triggers are best masked out to leave room for
    // the ones that matter.
    const int count = physics.RaycastNonAlloc(ray, hitBuffer, MaxDistance, layerMask);
    for (int i = 0; i < count; ++i) {
        const Engine::Collider* collider = hitBuffer[static_cast<std::size_t>(i)].collider;
        if (!collider) {
            continue;
        }
        if (auto* trigger = collider->GetComponent<SectionTrigger>()) {
            // The first trigger decides even when its section is null, which it is until its Start
            // has run.
            section.SetValue(trigger->MarketSection());
            return;
        }
    }
}

void PlayerSectionObserver::Describe(Engine::Content::TypeDescription<PlayerSectionObserver>& d) {
    d.Field("initialSection", &PlayerSectionObserver::initialSection);
    d.Field("layerMask", &PlayerSectionObserver::layerMask);
}

} // namespace Larkspur::Market::Triggers
