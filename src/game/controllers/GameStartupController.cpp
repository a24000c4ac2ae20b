/*
 * Offers the offline reward at two moments, on the first frame and after a pause, and both end in
 * ShowOfflineReward, which does nothing without a view manager or a registered view.
 */
#include "game/controllers/GameStartupController.h"

#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/OfflineRewardView.h"

namespace Larkspur::Controllers {

void GameStartupController::Start() {
    offlineRewardsService = Market::OfflineRewards::OfflineRewardsService::GetInstance();
    if (offlineRewardsService != nullptr) {
        // The callback captures this, so the subscription is kept in a member and OnDestroy
        // disposes it.
        pauseSubscription = offlineRewardsService->OfflineRewardUnlockedAfterPause.Subscribe(
            [this] { OnOfflineRewardUnlockedAfterPause(); });
    }
    // Must come before the eligibility check, since ShowOfflineReward returns early while
    // uiViewManager is null.
    uiViewManager = UI::UiViewManager::GetInstance();
    if (offlineRewardsService != nullptr && offlineRewardsService->IsEligibleForReward()) {
        ShowOfflineReward();
    }
}

void GameStartupController::OnDestroy() {
    pauseSubscription.Dispose();
}

void GameStartupController::OnOfflineRewardUnlockedAfterPause() {
    ShowOfflineReward();
}

void GameStartupController::ShowOfflineReward() {
    if (uiViewManager == nullptr) {
        return;
    }
    if (auto* view = uiViewManager->GetView<UI::Views::OfflineRewardView>()) {
        view->Show(false);
    }
}

} // namespace Larkspur::Controllers
