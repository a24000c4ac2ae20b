/*
 * Shows a moving hint over a cash desk while something there is affordable, and opens that desk's
 * upgrade view on a click. Awake finds the desk among the parents, Start records the hint's
 * resting position and hides it, and Update polls affordability each frame. The animating flag
 * turns that polling into two transitions, start and stop. The click does not depend on the hint
 * and works with nothing affordable too.
 */
#include "game/ui/presenters/ShowCashDeskUpgradesButtonPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/economy/PlayerResources.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/CashDeskExtensions.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/UpgradeCashDeskView.h"

namespace Larkspur::UI::Presenters {

void ShowCashDeskUpgradesButtonPresenter::Describe(
    Engine::Content::TypeDescription<ShowCashDeskUpgradesButtonPresenter>& d) {
    d.Field("button", &ShowCashDeskUpgradesButtonPresenter::button).Required();
    d.Field("animatedObject", &ShowCashDeskUpgradesButtonPresenter::animatedObject).Required();
    d.Field("targetAnimationPoint", &ShowCashDeskUpgradesButtonPresenter::targetAnimationPoint).Required();
}

void ShowCashDeskUpgradesButtonPresenter::Awake() {
    cashDesk = GetComponentInParent<Market::CashDesks::CashDesk>(true);
}

void ShowCashDeskUpgradesButtonPresenter::Start() {
    if (Engine::SceneObject* hint = animatedObject.Get()) {
        // Must be read before the first bob, as it is the position the hint is put back to when
        // bobbing stops.
        initialPosition = hint->GetTransform().LocalPosition();
        hint->SetActive(false);
    }
    viewManager = UiViewManager::GetInstance();
    playerResources = Economy::PlayerResources::GetInstance();
    if (Engine::UI::Button* clicked = button.Get()) {
        clickObserver = clicked->Clicked.Subscribe([this] { OnClick(); });
    }
}

void ShowCashDeskUpgradesButtonPresenter::Update() {
    if (cashDesk == nullptr || playerResources == nullptr) {
        return;
    }
    Engine::SceneObject* hint = animatedObject.Get();
    const bool canPurchase =
        Market::CashDesks::CashDeskExtensions::CanPurchaseAnyUpgrade(*cashDesk, *playerResources);
    if (canPurchase && !animating) {
        // Set even when the hint or the end point is missing, so the start is tried once per
        // affordable spell and not every frame.
        animating = true;
        const Engine::SceneObject* end = targetAnimationPoint.Get();
        if (hint != nullptr && end != nullptr) {
            hint->SetActive(true);
            // The end point's local position is used as the hint's own, so the two meet only if
            // both share the same parent space.
            Engine::DoLocalMove(hint->GetTransform(), end->GetTransform().LocalPosition(), BobDuration)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetTarget(*this);
        }
    } else if (!canPurchase && animating) {
        // Kill leaves the hint wherever the bob had taken it, hence the explicit return to
        // initialPosition before it is hidden.
        Engine::TweenSystem::Of(this).Kill(*this);
        animating = false;
        if (hint != nullptr) {
            hint->GetTransform().SetLocalPosition(initialPosition);
            hint->SetActive(false);
        }
    }
}

void ShowCashDeskUpgradesButtonPresenter::OnClick() {
    if (viewManager == nullptr || cashDesk == nullptr) {
        return;
    }
    if (auto* view = viewManager->GetView<Views::UpgradeCashDeskView>()) {
        view->Show(*cashDesk, false);
    }
}

} // namespace Larkspur::UI::Presenters
