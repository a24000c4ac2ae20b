/*
 * Both buttons end in TakeReward, which pays, levels up and hides the view; they differ in the
 * factor and in that the better one first waits for the ad's callback. The labels are written on
 * enabling, while the payment reads the reward afresh. Hiding also asks for an interstitial ad.
 */
#include "game/ui/views/UpgradeLevelView.h"

#include "engine/core/Log.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/services/AdsService.h"

#include <stdexcept>
#include <string>

namespace Larkspur::UI::Views {

void UpgradeLevelView::Describe(Engine::Content::TypeDescription<UpgradeLevelView>& d) {
    UiView::Describe(d);
    d.Field("normalRewardValue", &UpgradeLevelView::normalRewardValue).Required();
    d.Field("betterRewardValue", &UpgradeLevelView::betterRewardValue).Required();
    d.Field("takeNormalReward", &UpgradeLevelView::takeNormalReward).Required();
    d.Field("takeBetterReward", &UpgradeLevelView::takeBetterReward).Required();
}

void UpgradeLevelView::Awake() {
    playerResources = Economy::PlayerResources::GetInstance();
    playerLevel = Economy::PlayerLevel::GetInstance();
    adsService = Ads::AdsService::GetInstance();
    if (Engine::UI::Button* button = takeNormalReward.Get()) {
        clickObservers += button->Clicked.Subscribe([this] { TakeReward(1); });
    }
    if (Engine::UI::Button* button = takeBetterReward.Get()) {
        clickObservers += button->Clicked.Subscribe([this] {
            if (adsService == nullptr) {
                return;
            }
            // The callback can come after this view is gone, so it holds a Ref and does nothing
            // when that is empty.
            Engine::Ref<UpgradeLevelView> self(this);
            adsService->ShowLoadedRewardAd(takeBetterReward.Get(), [self] {
                if (UpgradeLevelView* view = self.Get()) {
                    view->TakeReward(Multiplier);
                }
            });
        });
    }
}

void UpgradeLevelView::OnViewEnabled() {
    if (playerResources == nullptr || playerLevel == nullptr) {
        return;
    }
    const double reward = playerLevel->LevelUpReward().Value();
    // A bad money format throws while the first label is written, so the second is then not
    // written either. The buttons work all the same.
    try {
        if (Engine::UI::Text* label = normalRewardValue.Get()) {
            label->SetText(playerResources->FormatMoney(reward));
        }
        if (Engine::UI::Text* label = betterRewardValue.Get()) {
            label->SetText(playerResources->FormatMoney(reward * Multiplier));
        }
    } catch (const std::invalid_argument& error) {
        Engine::LogError(std::string("The money display format is not valid: ") + error.what(), this);
    }
}

// A level reward of 200 pays 200 with factor 1 and 600 with factor 3.
void UpgradeLevelView::TakeReward(int multiplier) {
    if (playerResources == nullptr || playerLevel == nullptr) {
        return;
    }
    // The reward is read now: a better reward granted frames later pays the level's reward then.
    playerResources->EarnMoney(playerLevel->LevelUpReward().Value() * multiplier);
    // Levelling up follows the payment, since the other order could pay the next level's reward.
    playerLevel->LevelUp();
    Hide(false);
}

// As an override this covers each way of hiding the view, not just TakeReward. The service is
// fetched here, so it does not depend on Awake having run.
void UpgradeLevelView::Hide(bool skipAnimations) {
    UiView::Hide(skipAnimations);
    if (Ads::AdsService* ads = Ads::AdsService::GetInstance()) {
        ads->ShowInterstitialAd();
    }
}

} // namespace Larkspur::UI::Views
