/*
 * Drives the button from two sources. The service's can-unlock value is pushed through a
 * subscription and sets both the slide state and the interactability, while the remaining cooldown
 * is polled in Update for the countdown. A click reads the cooldown afresh and chooses the view
 * from it. Without a product service the panel stays where Start hid it, and Update and OnClick
 * return at once.
 */
#include "game/ui/presenters/UnlockProductButtonPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/market/products/ProductService.h"
#include "game/ui/TimeSpanText.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/presenters/animations/SlideHidingAnimation.h"
#include "game/ui/views/ProductRewardCooldownView.h"
#include "game/ui/views/ProductRewardView.h"

namespace Larkspur::UI::Presenters {

void UnlockProductButtonPresenter::Describe(
    Engine::Content::TypeDescription<UnlockProductButtonPresenter>& d) {
    d.Field("button", &UnlockProductButtonPresenter::button).Required();
    d.Field("cooldownContainer", &UnlockProductButtonPresenter::cooldownContainer).Required();
    d.Field("unlockCooldownText", &UnlockProductButtonPresenter::unlockCooldownText).Required();
    d.Field("hidingAnimation", &UnlockProductButtonPresenter::hidingAnimation).Required();
}

void UnlockProductButtonPresenter::Start() {
    productService = Market::Products::ProductService::GetInstance();
    ui = UiViewManager::GetInstance();
    if (Engine::UI::Button* target = button.Get()) {
        clickObserver = target->Clicked.Subscribe([this] { OnClick(); });
    }
    // Hidden before the subscription below, so that a first report of true finds IsVisible false
    // and slides the panel in.
    if (Animations::SlideHidingAnimation* panel = hidingAnimation.Get()) {
        panel->Hide(true);
    }
    if (productService != nullptr) {
        canUnlockAnyProductObserver = productService->CanUnlockAnyProduct().Subscribe(
            [this](const bool& can) { OnCanUnlockAnyProduct(can); });
    }
}

void UnlockProductButtonPresenter::OnDestroy() {
    // Both handlers capture a plain this, so they must be gone before the component is.
    canUnlockAnyProductObserver.Dispose();
    clickObserver.Dispose();
}

void UnlockProductButtonPresenter::OnCanUnlockAnyProduct(bool can) {
    if (Engine::UI::Button* target = button.Get()) {
        target->SetInteractable(can);
    }
    Animations::SlideHidingAnimation* panel = hidingAnimation.Get();
    if (panel == nullptr) {
        return;
    }
    // Show and Hide replay their slide whatever the state, so this check keeps a repeated value
    // from restarting it: true on a visible panel does nothing.
    if (!panel->IsVisible() && can) {
        panel->Show(false);
    } else if (panel->IsVisible() && !can) {
        panel->Hide(false);
    }
}

void UnlockProductButtonPresenter::Update() {
    if (productService == nullptr) {
        return;
    }
    const float cooldown = productService->RemainingUnlockCooldown();
    if (Engine::UI::RectTransform* container = cooldownContainer.Get()) {
        container->GetSceneObject().SetActive(cooldown > 0);
    }
    // At exactly 0 the container is already off but the label is still written, so it does not
    // keep the last running time. A negative value leaves the text alone.
    if (cooldown >= 0) {
        if (Engine::UI::Text* label = unlockCooldownText.Get()) {
            FormatMinutesSeconds(cooldown, timeText);
            label->SetText(timeText);
        }
    }
}

void UnlockProductButtonPresenter::OnClick() {
    if (productService == nullptr || ui == nullptr) {
        return;
    }
    // This class does not disable the button for a cooldown, so the click has to tell the cases
    // apart: 12 seconds left opens the cooldown view, 0 goes on to pick a product.
    if (productService->RemainingUnlockCooldown() > 0) {
        if (auto* view = ui->GetView<Views::ProductRewardCooldownView>()) {
            view->Show(false);
        }
        return;
    }
    Market::Products::IProduct* product = productService->GetRandomUnlockableProduct();
    if (product == nullptr) {
        Engine::LogError(Views::ProductRewardCooldownView::NoProductError, this);
        return;
    }
    if (auto* view = ui->GetView<Views::ProductRewardView>()) {
        view->ShowForProduct(*product);
    }
}

} // namespace Larkspur::UI::Presenters
