// Section triggers and the observer that knows which section the player looks at.
//
// A SectionTrigger marks a box collider of a section. The PlayerSectionObserver casts a ray along
// its forward direction after every frame's updates and makes the section of the first trigger
// among the hits (in the physics query's order) the current one; no trigger hit keeps the last.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/ReactiveProperty.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "game/foundation/MonoSingleton.h"
#include "game/market/IMarketSection.h"

#include <array>
#include <cstdint>

namespace Larkspur::Market::Triggers {

class SectionTrigger : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<SectionTrigger>&) {}

    IMarketSection* MarketSection() const { return marketSection; }

protected:
    // The section above is looked up on the first frame, when the whole scene exists.
    void Start() override;

private:
    IMarketSection* marketSection = nullptr;
};

class ISectionListener {
public:
    virtual ~ISectionListener() = default;
    virtual const Engine::IReadOnlyReactiveProperty<IMarketSection*>& Section() const = 0;
};

class PlayerSectionObserver : public MonoSingleton<PlayerSectionObserver>, public ISectionListener {
public:
    static void Describe(Engine::Content::TypeDescription<PlayerSectionObserver>& d);

    static constexpr float MaxDistance = 1000;

    // The current section before the first hit: a component implementing IMarketSection.
    Engine::Ref<Engine::Component> initialSection;
    // The layers the ray looks at for section triggers, one bit per layer (walking customers are
    // better left out).
    std::uint32_t layerMask = Engine::LayerMask::Everything().value;

    const Engine::IReadOnlyReactiveProperty<IMarketSection*>& Section() const override { return section; }

protected:
    void OnAwake() override;
    void LateUpdate() override;

private:
    std::array<Engine::RaycastHit, 8> hitBuffer{};
    Engine::ReactiveProperty<IMarketSection*> section{nullptr};
};

} // namespace Larkspur::Market::Triggers
