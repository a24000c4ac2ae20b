// MoneyPresenter: the HUD's money label. It shows PlayerResources' formatted money, rewritten on
// every change of the balance, and gives the label a short punch of its scale on every earning
// (also one that leaves the text as it was). A punch still running is completed first, so the label
// always swings about its authored scale.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}

namespace Larkspur::Economy {
class PlayerResources;
}

namespace Larkspur::UI::Presenters {

class MoneyPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<MoneyPresenter>& d);

    static constexpr float PunchStrength = 0.1f;
    static constexpr float PunchDuration = 0.25f;

    Engine::Ref<Engine::UI::Text> moneyText;

protected:
    // The services exist from the first frame on.
    void Start() override;
    void OnDestroy() override;

public:
    // Writes the balance again, as after a change of the number notation.
    void Refresh();

private:
    void Punch();

    Economy::PlayerResources* playerResources = nullptr;
    Engine::Subscription observer;
    Engine::Subscription earnedHandler;
};

} // namespace Larkspur::UI::Presenters
