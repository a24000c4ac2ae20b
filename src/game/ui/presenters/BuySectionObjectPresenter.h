// BuySectionObjectPresenter: the bobbing world-space button over a section object for sale, with
// its price. The button is usable while the money covers the price; a click charges the price and
// buys the object. Once the object is bought, by any path (also from the save, before or after
// this button's first frame), the button switches off and stops bobbing.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Larkspur::Economy {
class PlayerResources;
}
namespace Larkspur::Market {
class SectionObject;
}

namespace Larkspur::UI::Presenters {

class BuySectionObjectPresenter : public Engine::Component {
public:
    static constexpr float BobHeight = 0.5f;
    static constexpr float BobDuration = 0.5f;

    static void Describe(Engine::Content::TypeDescription<BuySectionObjectPresenter>& d);

    Engine::Ref<Engine::UI::Text> costText;
    Engine::Ref<Engine::UI::Button> button;

    Market::SectionObject* SectionObject() const { return sectionObject; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnClick();

    Economy::PlayerResources* playerResources = nullptr;
    Market::SectionObject* sectionObject = nullptr;
    Engine::Subscription clickObserver;
    Engine::Subscription moneyObserver;
    Engine::Subscription unlockedObserver;
};

} // namespace Larkspur::UI::Presenters
