// GameStartupController: placed in the scene; on its first frame, which comes after every service
// has been set up, it shows the offline reward view when a reward is due, and it shows it again
// whenever a pause extended a pending reward.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Larkspur::Market::OfflineRewards {
class OfflineRewardsService;
}
namespace Larkspur::UI {
class UiViewManager;
}

namespace Larkspur::Controllers {

class GameStartupController : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<GameStartupController>&) {}

    void OnOfflineRewardUnlockedAfterPause();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowOfflineReward();

    Market::OfflineRewards::OfflineRewardsService* offlineRewardsService = nullptr;
    UI::UiViewManager* uiViewManager = nullptr;
    Engine::Subscription pauseSubscription;
};

} // namespace Larkspur::Controllers
