// CashDeskEffects: what a sale at a cash desk looks and sounds like. From its first frame on, every
// ServiceFinished of the desk raises a floating text from moneyEarnedFloatingTextPrefab at
// moneyEarnedTextSpawnLocator showing the earned amount in the money format, and plays
// moneyEarnedSfx (when set) at sfxSpawnPoint.
//
// The floating texts are pooled: a text that has run its course waits, inactive, for the next sale,
// so a busy desk builds a text only when all its earlier ones are still rising.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "game/visuals/EffectGroup.h"

#include <memory>
#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
class ContentTemplate;
} // namespace Engine::Content

namespace Orlo::Modules::SoundEvents {
class SoundEvent;
}
namespace Larkspur::Economy {
class PlayerResources;
}
namespace Larkspur::UI::World {
class FloatingText;
}

namespace Larkspur::Market::CashDesks {

class CashDesk;

class CashDeskEffects : public Engine::Component {
public:
    Engine::Ref<CashDesk> desk;
    std::shared_ptr<Engine::Content::ContentTemplate> moneyEarnedFloatingTextPrefab;
    Engine::Ref<Engine::SceneObject> moneyEarnedTextSpawnLocator;
    std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent> moneyEarnedSfx;
    Engine::Ref<Engine::SceneObject> sfxSpawnPoint;
    Visuals::EffectGroup moneyEarnedEffect;

    static void Describe(Engine::Content::TypeDescription<CashDeskEffects>& d);

    // The texts built so far, running or waiting.
    std::size_t FloatingTextCount() const { return texts.size(); }
    // The text of the latest sale; null before the first.
    const UI::World::FloatingText* LastFloatingText() const { return last.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSale(double amount);
    UI::World::FloatingText* TakeFloatingText();

    Economy::PlayerResources* playerResources = nullptr;
    Engine::Subscription subscription;
    std::vector<Engine::Ref<UI::World::FloatingText>> texts;
    std::vector<Engine::Ref<UI::World::FloatingText>> idle;
    Engine::Ref<UI::World::FloatingText> last;
};

} // namespace Larkspur::Market::CashDesks
