// OpenSectionUnlocksButton: the HUD button that shows the section unlocks view.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace Larkspur::UI::Presenters {

class OpenSectionUnlocksButton : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<OpenSectionUnlocksButton>& d);

    Engine::Ref<Engine::UI::Button> button;

protected:
    void Start() override;

private:
    Engine::Subscription clickObserver;
};

} // namespace Larkspur::UI::Presenters
