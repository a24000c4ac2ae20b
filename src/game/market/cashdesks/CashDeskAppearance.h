// CashDeskAppearance: shows a desk's lock state. From its first frame on, every object of
// showWhenLocked is active exactly while the desk is locked and every object of showWhenUnlocked
// exactly while it is unlocked; it follows each later change until it is destroyed.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Larkspur::Market::CashDesks {

class CashDesk;

class CashDeskAppearance : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CashDeskAppearance>& d);

    Engine::Ref<CashDesk> cashDesk;
    std::vector<Engine::Ref<Engine::SceneObject>> showWhenLocked;
    std::vector<Engine::Ref<Engine::SceneObject>> showWhenUnlocked;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool unlocked);

    Engine::Subscription subscription;
};

} // namespace Larkspur::Market::CashDesks
