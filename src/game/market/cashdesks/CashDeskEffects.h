// CashDeskEffects: what a sale at a cash desk looks and sounds like. From its first frame on, every
// ServiceFinished of the desk plays moneyEarnedSfx (when set) at sfxSpawnPoint. The rising money
// text joins it once the world-space interface exists.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Orlo::Modules::SoundEvents {
class SoundEvent;
}

namespace Larkspur::Market::CashDesks {

class CashDesk;

class CashDeskEffects : public Engine::Component {
public:
    Engine::Ref<CashDesk> desk;
    std::shared_ptr<Orlo::Modules::SoundEvents::SoundEvent> moneyEarnedSfx;
    Engine::Ref<Engine::SceneObject> sfxSpawnPoint;

    static void Describe(Engine::Content::TypeDescription<CashDeskEffects>& d);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSale();

    Engine::Subscription subscription;
};

} // namespace Larkspur::Market::CashDesks
