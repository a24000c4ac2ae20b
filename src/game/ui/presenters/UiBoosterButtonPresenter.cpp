/*
 * Offers a booster on a sliding panel that comes and goes by timers. Update is the state machine:
 * it shows the panel after a delay, hides it when its visible time is over or the booster cannot
 * be offered, and holds the timer at zero while the booster runs. The panel's events reset that
 * timer and switch the button's interactability. A click activates the booster directly if a free
 * activation is left, otherwise through a reward ad.
 */
#include "game/ui/presenters/UiBoosterButtonPresenter.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/economy/boosters/PopupBoostersService.h"
#include "game/services/AdsService.h"
#include "game/ui/presenters/animations/SlideHidingAnimation.h"

namespace Larkspur::UI::Presenters {

void UiBoosterButtonPresenter::Describe(Engine::Content::TypeDescription<UiBoosterButtonPresenter>& d) {
    d.Field("boosterData", &UiBoosterButtonPresenter::boosterData).Required();
    d.Field("triggerButton", &UiBoosterButtonPresenter::triggerButton).Required();
    d.Field("hidingAnimation", &UiBoosterButtonPresenter::hidingAnimation).Required();
    d.Field("freeActivationContent", &UiBoosterButtonPresenter::freeActivationContent);
    d.Field("adActivationContent", &UiBoosterButtonPresenter::adActivationContent);
}

void UiBoosterButtonPresenter::Start() {
    boosterService = Economy::Boosters::PopupBoostersService::GetInstance();
    adsService = Ads::AdsService::GetInstance();
    if (Engine::UI::Button* button = triggerButton.Get()) {
        subscriptions += button->Clicked.Subscribe([this] { OnClick(); });
    }
    Animations::SlideHidingAnimation* panel = hidingAnimation.Get();
    if (panel == nullptr) {
        return;
    }
    // stateTime serves both phases, as time hidden and as time visible, so it restarts at each
    // change between them.
    subscriptions += panel->Showing.Subscribe([this] { stateTime = 0; });
    // Clicks are accepted only once the slide-in has finished, and refused from the moment hiding
    // begins.
    subscriptions += panel->Shown.Subscribe([this] {
        if (Engine::UI::Button* button = triggerButton.Get()) {
            button->SetInteractable(true);
        }
    });
    subscriptions += panel->Hiding.Subscribe([this] {
        if (Engine::UI::Button* button = triggerButton.Get()) {
            button->SetInteractable(false);
        }
        stateTime = 0;
    });
    // Comes after the subscriptions, so events raised by this first hide reach the handlers above.
    panel->Hide(true);
}

void UiBoosterButtonPresenter::OnDestroy() {
    subscriptions.Dispose();
}

void UiBoosterButtonPresenter::Update() {
    Animations::SlideHidingAnimation* panel = hidingAnimation.Get();
    if (boosterService == nullptr || panel == nullptr || !boosterData) {
        return;
    }
    const Economy::Boosters::PopupBoosterData& data = *boosterData;
    const bool active = boosterService->IsBoosterActive(data);
    const float dt = GetWorld().GetTime().DeltaTime();
    if (panel->IsVisible()) {
        // The offer also ends early when the booster has become active, as after a click, or can
        // no longer be activated.
        if (!active && boosterService->CanActivateBooster(data)) {
            stateTime += dt;
            if (stateTime >= data.VisibleDuration()) {
                panel->Hide(false);
            }
        } else {
            panel->Hide(false);
        }
        return;
    }
    if (active) {
        // Keeps the delay from counting while the booster runs, so the next offer is timed from
        // its end.
        stateTime = 0;
        return;
    }
    stateTime += dt;
    // With an initial delay of 10 s and a refresh delay of 30 s, the first offer comes after 10 s
    // hidden and each later one after 30 s.
    const float delay = initialAppearance ? data.InitialAppearDelay() : data.RefreshDelay();
    // If the delay is over but activation is not possible, stateTime goes on growing and the panel
    // appears in the first frame that allows it.
    if (stateTime >= delay && boosterService->CanActivateBooster(data)) {
        panel->Show(false);
        initialAppearance = false;
        // The face is chosen once per appearance, whereas OnClick asks again which kind of
        // activation applies.
        const bool free = boosterService->HasFreeActivation(data);
        if (Engine::SceneObject* face = adActivationContent.Get()) {
            face->SetActive(!free);
        }
        if (Engine::SceneObject* face = freeActivationContent.Get()) {
            face->SetActive(free);
        }
    }
}

// Returns the button only while it can really be pressed; during the slide-out it is not
// interactable, so the result is null.
Engine::UI::Button* UiBoosterButtonPresenter::OfferedButton() const {
    Engine::UI::Button* button = triggerButton.Get();
    const Animations::SlideHidingAnimation* panel = hidingAnimation.Get();
    if (button == nullptr || panel == nullptr || !panel->IsVisible() || !button->IsActiveAndEnabled() ||
        !button->IsInteractable()) {
        return nullptr;
    }
    return button;
}

void UiBoosterButtonPresenter::OnClick() {
    if (boosterService == nullptr || !boosterData) {
        return;
    }
    if (boosterService->HasFreeActivation(*boosterData)) {
        boosterService->ActivateBooster(*boosterData);
        return;
    }
    if (adsService == nullptr) {
        return;
    }
    // The ad may finish after this component is gone, so the callback holds a Ref instead of this
    // and checks it, the service and the data again before activating.
    Engine::Ref<UiBoosterButtonPresenter> self(this);
    adsService->ShowLoadedRewardAd(triggerButton.Get(), [self] {
        UiBoosterButtonPresenter* presenter = self.Get();
        if (presenter != nullptr && presenter->boosterService != nullptr && presenter->boosterData) {
            presenter->boosterService->ActivateBooster(*presenter->boosterData);
        }
    });
}

} // namespace Larkspur::UI::Presenters
