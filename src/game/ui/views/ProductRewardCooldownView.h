// ProductRewardCooldownView: shown while the product cooldown runs. Counts the remaining time down
// ("mm:ss"), says whether one more reward action ends the cooldown or only shortens it, and offers
// that reward action. On the first frame in which the cooldown has run out it turns into the
// product reward view for a random unlockable product.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UiView.h"

#include <string>

namespace Larkspur::Market::Products {
class ProductService;
}
namespace Larkspur::Ads {
class AdsService;
}

namespace Larkspur::UI {
class UiViewManager;
}

namespace Larkspur::UI::Views {

class ProductRewardCooldownView : public UiView {
public:
    static constexpr const char* NoProductError = "Not product available to unlock.";

    static void Describe(Engine::Content::TypeDescription<ProductRewardCooldownView>& d);

    Engine::Ref<Engine::UI::Text> cooldownText;
    Engine::Ref<Engine::SceneObject> watchToReduceTimeMessage;
    Engine::Ref<Engine::SceneObject> watchToUnlockMessage;
    Engine::Ref<Engine::UI::Button> exitButton;
    Engine::Ref<Engine::UI::Button> watchAdButton;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SwitchToRewardWindow();

    Market::Products::ProductService* productService = nullptr;
    Ads::AdsService* adsService = nullptr;
    UiViewManager* ui = nullptr;
    std::string timeText;
    Engine::CompositeSubscription clickObservers;
};

} // namespace Larkspur::UI::Views
