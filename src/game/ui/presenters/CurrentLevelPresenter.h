// CurrentLevelPresenter: the HUD's level label, the player's level as a plain decimal integer,
// rewritten on every change.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}

namespace Larkspur::UI::Presenters {

class CurrentLevelPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CurrentLevelPresenter>& d);

    Engine::Ref<Engine::UI::Text> levelText;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription levelSubscription;
};

} // namespace Larkspur::UI::Presenters
