/*
 * Ties an unlockable object, the player level and two buttons together through subscriptions made
 * in Start. Both buttons end in the object's Unlock(), one directly and one from the reward
 * callback; neither touches the panel itself. The panel reacts only to the Unlocked value, so an
 * unlock from elsewhere closes it in the same way. Level changes decide which button can be used.
 */
#include "game/ui/presenters/BaseUnlockHudPresenter.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/economy/PlayerLevel.h"
#include "game/market/unlocking/IUnlockableSectionObject.h"
#include "game/services/AdsService.h"

#include <string>

namespace Larkspur::UI::Presenters {

void BaseUnlockHudPresenter::Start() {
    unlockable = GetUnlockableObject();
    // Returns before anything is subscribed, so the services stay null and no click handler exists
    // on a panel that has nothing to unlock.
    if (unlockable == nullptr || unlockable->Unlocked().Value()) {
        GetSceneObject().SetActive(false);
        return;
    }
    playerLevel = Economy::PlayerLevel::GetInstance();
    adsService = Ads::AdsService::GetInstance();
    if (Engine::UI::Button* button = normalUnlockButton.Get()) {
        clickObservers += button->Clicked.Subscribe([this] {
            if (unlockable != nullptr) {
                unlockable->Unlock();
            }
        });
    }
    if (Engine::UI::Button* button = unlockWithAdButton.Get()) {
        clickObservers += button->Clicked.Subscribe([this] {
            if (adsService == nullptr) {
                return;
            }
            // The reward can arrive after this panel is gone, so the callback holds a Ref and
            // checks it instead of capturing `this`.
            Engine::Ref<BaseUnlockHudPresenter> self(this);
            adsService->ShowLoadedRewardAd(unlockWithAdButton.Get(), [self] {
                if (BaseUnlockHudPresenter* presenter = self.Get(); presenter && presenter->unlockable) {
                    presenter->unlockable->Unlock();
                }
            });
        });
    }
    if (Engine::UI::Text* label = requiredLevelText.Get()) {
        label->GetSceneObject().SetActive(true);
        label->SetText(std::to_string(unlockable->GetUnlockSettings().RequiredLevel()));
    }
    unlockObserver = unlockable->Unlocked().Subscribe([this](const bool& unlocked) { OnUnlocked(unlocked); });
    // The level is followed only while the unlock observer is still live; a panel that has already
    // seen its unlock must not start reacting to levels.
    if (playerLevel != nullptr && unlockObserver.Active()) {
        levelObserver = playerLevel->Level().Subscribe([this](const int& level) { OnLevel(level); });
    }
}

void BaseUnlockHudPresenter::OnLevel(int level) {
    const Market::Unlocking::UnlockSettings& settings = unlockable->GetUnlockSettings();
    if (Engine::UI::Button* adButton = unlockWithAdButton.Get()) {
        Engine::SceneObject& object = adButton->GetSceneObject();
        const bool wasActive = object.ActiveSelf();
        // With RequirementLevelWithAd 3 and RequiredLevel 5, the button shows at levels 3 and 4
        // and goes at 5, when the plain button becomes usable.
        const bool active = level >= settings.RequirementLevelWithAd() && level < settings.RequiredLevel();
        object.SetActive(active);
        if (!wasActive && active) {
            Engine::Transform& transform = object.GetTransform();
            // The scale is remembered the first time only. On a later appearance the transform
            // could still be partway through the growth from zero, and that would become the new
            // full size.
            if (!adButtonScaleKnown) {
                adButtonScale = transform.LocalScale();
                adButtonScaleKnown = true;
            }
            transform.SetLocalScale(glm::vec3(0));
            Engine::DoScale(transform, adButtonScale, AppearDuration).SetEase(Engine::Ease::InOutElastic);
        }
    }
    if (Engine::UI::Button* button = normalUnlockButton.Get()) {
        const int current = playerLevel != nullptr ? playerLevel->Level().Value() : level;
        button->SetInteractable(current >= settings.RequiredLevel());
    }
}

void BaseUnlockHudPresenter::OnUnlocked(bool unlocked) {
    if (!unlocked) {
        return;
    }
    GetSceneObject().SetActive(false);
    EndSubscriptions();
}

// Leaves clickObservers alone: the unlock that leads here may have come from inside one of those
// click handlers. They end in OnDestroy.
void BaseUnlockHudPresenter::EndSubscriptions() {
    unlockObserver.Dispose();
    levelObserver.Dispose();
}

void BaseUnlockHudPresenter::OnDestroy() {
    EndSubscriptions();
    clickObservers.Dispose();
}

} // namespace Larkspur::UI::Presenters
