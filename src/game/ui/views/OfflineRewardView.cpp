/*
 * Both buttons end in Collect, which credits the money, resets the timer and hides the view; they
 * differ only in the amount and in when it runs. OnViewEnabled stores the figure that the labels
 * and both handlers work from. Without the player's resources or the rewards service, showing
 * reads no reward and Collect does nothing, leaving the view open.
 */
#include "game/ui/views/OfflineRewardView.h"

#include "engine/core/Log.h"
#include "game/economy/PlayerResources.h"
#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/services/AdsService.h"

#include <stdexcept>
#include <string>

namespace Larkspur::UI::Views {

void OfflineRewardView::Describe(Engine::Content::TypeDescription<OfflineRewardView>& d) {
    UiView::Describe(d);
    d.Field("rewardValue", &OfflineRewardView::rewardValue).Required();
    d.Field("betterRewardValue", &OfflineRewardView::betterRewardValue).Required();
    d.Field("close", &OfflineRewardView::close).Required();
    d.Field("takeBetterReward", &OfflineRewardView::takeBetterReward).Required();
}

void OfflineRewardView::Awake() {
    playerResources = Economy::PlayerResources::GetInstance();
    offlineRewardsService = Market::OfflineRewards::OfflineRewardsService::GetInstance();
    adsService = Ads::AdsService::GetInstance();
    if (Engine::UI::Button* button = close.Get()) {
        // The handler reads reward when the click comes, not here, where no reward has been read
        // yet.
        clickObservers += button->Clicked.Subscribe([this] { Collect(reward); });
    }
    if (Engine::UI::Button* button = takeBetterReward.Get()) {
        clickObservers += button->Clicked.Subscribe([this] {
            if (adsService == nullptr) {
                return;
            }
            // The reward action may complete after the view is gone, so its callback holds a Ref
            // and tests it. The amount is fixed at the click, 250 becoming 1000, so a reward read
            // later does not alter it.
            Engine::Ref<OfflineRewardView> self(this);
            const double better = reward * Multiplier;
            adsService->ShowLoadedRewardAd(takeBetterReward.Get(), [self, better] {
                if (OfflineRewardView* view = self.Get()) {
                    view->Collect(better);
                }
            });
        });
    }
}

void OfflineRewardView::OnDestroy() {
    clickObservers.Dispose();
}

void OfflineRewardView::OnViewEnabled() {
    if (playerResources == nullptr || offlineRewardsService == nullptr) {
        return;
    }
    // Stored before the try block, so a bad money format costs only label text and the buttons can
    // still pay.
    reward = offlineRewardsService->GetOfflineReward();
    try {
        if (Engine::UI::Text* label = rewardValue.Get()) {
            label->SetText(playerResources->FormatMoney(reward));
        }
        if (Engine::UI::Text* label = betterRewardValue.Get()) {
            label->SetText(playerResources->FormatMoney(reward * Multiplier));
        }
    } catch (const std::invalid_argument& error) {
        Engine::LogError(std::string("The money display format is not valid: ") + error.what(), this);
    }
}

void OfflineRewardView::Collect(double amount) {
    if (playerResources == nullptr || offlineRewardsService == nullptr) {
        return;
    }
    // The amount is passed by value and credited first, so clearing the timer afterwards cannot
    // change what is paid.
    playerResources->EarnMoney(amount);
    offlineRewardsService->ClearOfflineRewardTimer();
    Hide(false);
}

} // namespace Larkspur::UI::Views
