// OfflineRewardView: pays what the market earned while the game was closed. The reward is read when
// the view is shown and both labels are written then (plain, and Multiplier times it); the payout
// uses that figure even if the service's has changed since. Closing pays the plain reward; the
// better button pays Multiplier times it once a reward action completes. Either then clears the
// offline timer and hides the view.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UiView.h"

namespace Larkspur::Economy {
class PlayerResources;
}
namespace Larkspur::Market::OfflineRewards {
class OfflineRewardsService;
}
namespace Larkspur::Ads {
class AdsService;
}

namespace Larkspur::UI::Views {

class OfflineRewardView : public UiView {
public:
    static constexpr int Multiplier = 4;

    static void Describe(Engine::Content::TypeDescription<OfflineRewardView>& d);

    Engine::Ref<Engine::UI::Text> rewardValue;
    Engine::Ref<Engine::UI::Text> betterRewardValue;
    Engine::Ref<Engine::UI::Button> close;
    Engine::Ref<Engine::UI::Button> takeBetterReward;

    double Reward() const { return reward; }

protected:
    void Awake() override;
    void OnViewEnabled() override;
    void OnDestroy() override;

private:
    void Collect(double amount);

    Economy::PlayerResources* playerResources = nullptr;
    Market::OfflineRewards::OfflineRewardsService* offlineRewardsService = nullptr;
    Ads::AdsService* adsService = nullptr;
    double reward = 0;
    Engine::CompositeSubscription clickObservers;
};

} // namespace Larkspur::UI::Views
