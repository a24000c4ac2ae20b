// UpgradeLevelView: collects the level-up reward and raises the player's level. The plain button
// earns the reward; the better one asks the reward action service and, when it completes, earns
// three times the reward as it is then. Either levels up and hides the view. The two reward labels
// are written, in the money format, every time the view is shown.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UiView.h"

namespace Larkspur::Economy {
class PlayerLevel;
class PlayerResources;
} // namespace Larkspur::Economy
namespace Larkspur::Ads {
class AdsService;
}

namespace Larkspur::UI::Views {

class UpgradeLevelView : public UiView {
public:
    static constexpr int Multiplier = 3;

    static void Describe(Engine::Content::TypeDescription<UpgradeLevelView>& d);

    Engine::Ref<Engine::UI::Text> normalRewardValue;
    Engine::Ref<Engine::UI::Text> betterRewardValue;
    Engine::Ref<Engine::UI::Button> takeNormalReward;
    Engine::Ref<Engine::UI::Button> takeBetterReward;

    void Hide(bool skipAnimations) override;

protected:
    void Awake() override;
    void OnViewEnabled() override;

private:
    void TakeReward(int multiplier);

    Economy::PlayerResources* playerResources = nullptr;
    Economy::PlayerLevel* playerLevel = nullptr;
    Ads::AdsService* adsService = nullptr;
    Engine::CompositeSubscription clickObservers;
};

} // namespace Larkspur::UI::Views
