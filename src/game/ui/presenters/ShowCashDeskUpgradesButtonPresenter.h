// ShowCashDeskUpgradesButtonPresenter: the world-space button over a cash desk that opens its
// upgrade view. While any upgrade of the desk can be bought its hint object bobs between its
// authored local position and targetAnimationPoint's (0.5 s each way, endlessly); otherwise the hint
// is hidden at its authored position.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

#include <glm/glm.hpp>

namespace Larkspur::Economy {
class PlayerResources;
}
namespace Larkspur::Market::CashDesks {
class CashDesk;
}

namespace Larkspur::UI {
class UiViewManager;
}

namespace Larkspur::UI::Presenters {

class ShowCashDeskUpgradesButtonPresenter : public Engine::Component {
public:
    static constexpr float BobDuration = 0.5f;

    static void Describe(Engine::Content::TypeDescription<ShowCashDeskUpgradesButtonPresenter>& d);

    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::SceneObject> animatedObject;
    Engine::Ref<Engine::SceneObject> targetAnimationPoint;

    bool Animating() const { return animating; }
    Market::CashDesks::CashDesk* CashDesk() const { return cashDesk; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnClick();

    Market::CashDesks::CashDesk* cashDesk = nullptr;
    UiViewManager* viewManager = nullptr;
    Economy::PlayerResources* playerResources = nullptr;
    Engine::Subscription clickObserver;
    bool animating = false;
    glm::vec3 initialPosition{0};
};

} // namespace Larkspur::UI::Presenters
