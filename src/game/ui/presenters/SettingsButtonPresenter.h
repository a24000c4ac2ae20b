// SettingsButtonPresenter: the HUD's settings button; a click shows the settings view.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Engine::UI {
class Button;
}

namespace Larkspur::UI::Presenters {

class SettingsButtonPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<SettingsButtonPresenter>& d);

    Engine::Ref<Engine::UI::Button> button;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription clickSubscription;
};

} // namespace Larkspur::UI::Presenters
