/*
 * Polls the cooldown each frame and passes on to the product reward view once it has run out. A
 * completed reward action only shortens the cooldown in the service; the next Update notices the
 * result, so waiting and watching end on the same path through SwitchToRewardWindow.
 */
#include "game/ui/views/ProductRewardCooldownView.h"

#include "engine/core/Log.h"
#include "game/market/products/ProductService.h"
#include "game/services/AdsService.h"
#include "game/ui/TimeSpanText.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/ProductRewardView.h"

namespace Larkspur::UI::Views {

void ProductRewardCooldownView::Describe(Engine::Content::TypeDescription<ProductRewardCooldownView>& d) {
    UiView::Describe(d);
    d.Field("cooldownText", &ProductRewardCooldownView::cooldownText).Required();
    d.Field("watchToReduceTimeMessage", &ProductRewardCooldownView::watchToReduceTimeMessage).Required();
    d.Field("watchToUnlockMessage", &ProductRewardCooldownView::watchToUnlockMessage).Required();
    d.Field("exitButton", &ProductRewardCooldownView::exitButton).Required();
    d.Field("watchAdButton", &ProductRewardCooldownView::watchAdButton).Required();
}

void ProductRewardCooldownView::Awake() {
    productService = Market::Products::ProductService::GetInstance();
    adsService = Ads::AdsService::GetInstance();
    ui = UiViewManager::GetInstance();
    if (Engine::UI::Button* button = exitButton.Get()) {
        clickObservers += button->Clicked.Subscribe([this] { Hide(false); });
    }
    if (Engine::UI::Button* button = watchAdButton.Get()) {
        clickObservers += button->Clicked.Subscribe([this] {
            if (adsService == nullptr) {
                return;
            }
            // The callback captures nothing and fetches the service again, so the cooldown is
            // shortened even if this view has been closed or destroyed meanwhile.
            adsService->ShowLoadedRewardAd(watchAdButton.Get(), [] {
                if (auto* service = Market::Products::ProductService::GetInstance()) {
                    service->ReduceUnlockCooldownByAd();
                }
            });
        });
    }
}

void ProductRewardCooldownView::OnDestroy() {
    clickObservers.Dispose();
}

void ProductRewardCooldownView::Update() {
    if (productService == nullptr) {
        return;
    }
    const float cooldown = productService->RemainingUnlockCooldown();
    // Returns before the texts are touched, so the label and messages keep their last state while
    // the views change over.
    if (cooldown <= 0) {
        SwitchToRewardWindow();
        return;
    }
    if (Engine::UI::Text* label = cooldownText.Get()) {
        FormatMinutesSeconds(cooldown, timeText);
        label->SetText(timeText);
    }
    // True when one more reward action would end the wait. With a reduction of 60 seconds, 45 left
    // shows the unlock message and 90 left the one about reducing the time.
    const bool lastAction = cooldown < productService->UnlockCooldownReductionPerAd();
    if (Engine::SceneObject* message = watchToUnlockMessage.Get()) {
        message->SetActive(lastAction);
    }
    if (Engine::SceneObject* message = watchToReduceTimeMessage.Get()) {
        message->SetActive(!lastAction);
    }
}

void ProductRewardCooldownView::SwitchToRewardWindow() {
    // A view that is not active in the scene opens no other view and skips the Hide below.
    if (!GetSceneObject().ActiveInHierarchy()) {
        return;
    }
    // The service is used without a null test because Update, the only caller, has already
    // returned when it is missing.
    if (Market::Products::IProduct* product = productService->GetRandomUnlockableProduct()) {
        if (ui != nullptr) {
            if (auto* view = ui->GetView<ProductRewardView>()) {
                view->ShowForProduct(*product);
            }
        }
    } else {
        Engine::LogError(NoProductError, this);
    }
    // Also reached when no product was found or the reward view is missing, so this view does not
    // stay open on a finished countdown.
    Hide(false);
}

} // namespace Larkspur::UI::Views
