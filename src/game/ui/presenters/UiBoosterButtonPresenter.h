// UiBoosterButtonPresenter: the popup booster button. Hidden, it counts up to its delay (the first
// appearance after start waits InitialAppearDelay, every later one RefreshDelay) and slides in once
// the booster may be offered; visible, it stays VisibleDuration and slides out, or at once when the
// booster starts or can no longer be offered. Entering either state resets the timer. A click
// activates the booster: free the first time, otherwise when a reward action completes. Timers run
// on the scaled frame time. The Space key (KeyboardShortcuts) presses the offered button.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine {
class SceneObject;
}
namespace Engine::UI {
class Button;
}
namespace Larkspur::Ads {
class AdsService;
}
namespace Larkspur::Economy::Boosters {
class PopupBoostersService;
class PopupBoosterData;
} // namespace Larkspur::Economy::Boosters
namespace Larkspur::UI::Presenters::Animations {
class SlideHidingAnimation;
}

namespace Larkspur::UI::Presenters {

class UiBoosterButtonPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<UiBoosterButtonPresenter>& d);

    std::shared_ptr<Economy::Boosters::PopupBoosterData> boosterData;
    Engine::Ref<Engine::UI::Button> triggerButton;
    Engine::Ref<Animations::SlideHidingAnimation> hidingAnimation;
    // The button's faces for a free activation and for one through a reward action; may be unset.
    Engine::Ref<Engine::SceneObject> freeActivationContent;
    Engine::Ref<Engine::SceneObject> adActivationContent;

    float StateTime() const { return stateTime; }
    // The trigger button while it offers the booster (slid in and interactable), else null; a
    // Press() on it takes the offer as a click does.
    Engine::UI::Button* OfferedButton() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnClick();

    float stateTime = 0;
    Economy::Boosters::PopupBoostersService* boosterService = nullptr;
    Ads::AdsService* adsService = nullptr;
    bool initialAppearance = true;
    Engine::CompositeSubscription subscriptions;
};

} // namespace Larkspur::UI::Presenters
