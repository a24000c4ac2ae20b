/*
 * Sells the section object found among the parents. Start looks up the player's resources and that
 * object, and switches the button off if either is absent. From then on the money value drives
 * whether the button can be pressed, a click pays and unlocks, and the object's Unlocked value,
 * not the click, removes the button.
 */
#include "game/ui/presenters/BuySectionObjectPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/economy/PlayerResources.h"
#include "game/market/SectionObject.h"

namespace Larkspur::UI::Presenters {

void BuySectionObjectPresenter::Describe(Engine::Content::TypeDescription<BuySectionObjectPresenter>& d) {
    d.Field("costText", &BuySectionObjectPresenter::costText).Required();
    d.Field("button", &BuySectionObjectPresenter::button).Required();
}

void BuySectionObjectPresenter::Start() {
    playerResources = Economy::PlayerResources::GetInstance();
    sectionObject = GetComponentInParent<Market::SectionObject>(true);
    if (playerResources == nullptr || sectionObject == nullptr) {
        GetSceneObject().SetActive(false);
        return;
    }
    if (Engine::UI::Text* label = costText.Get()) {
        label->SetText(playerResources->FormatMoney(sectionObject->UnlockCost()));
    }
    if (Engine::UI::Button* clicked = button.Get()) {
        clickObserver = clicked->Clicked.Subscribe([this] { OnClick(); });
    }
    moneyObserver = playerResources->Money().Subscribe([this](const double& money) {
        if (Engine::UI::Button* clicked = button.Get()) {
            // At a price of 100, the button is off with 99 and on with exactly 100.
            clicked->SetInteractable(money >= sectionObject->UnlockCost());
        }
    });
    // Rises 0.5 units in half a second and returns in the next, without end. The target is what
    // lets Kill(*this) find this tween later.
    Engine::DoBlendableMoveBy(GetTransform(), {0, BobHeight, 0}, BobDuration)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetTarget(*this);
    // Subscribed after the bob is started, so that the callback for an object already bought finds
    // a tween to kill.
    unlockedObserver = sectionObject->Unlocked().Subscribe([this](const bool& unlocked) {
        if (unlocked) {
            Engine::TweenSystem::Of(this).Kill(*this);
            GetSceneObject().SetActive(false);
        }
    });
}

void BuySectionObjectPresenter::OnClick() {
    if (playerResources == nullptr || sectionObject == nullptr) {
        return;
    }
    // The charge comes before the unlock, and the money observer then judges the button by what is
    // left.
    playerResources->Money().SetValue(playerResources->Money().Value() - sectionObject->UnlockCost());
    sectionObject->UnlockAfterPurchase();
}

void BuySectionObjectPresenter::OnDestroy() {
    clickObserver.Dispose();
    moneyObserver.Dispose();
    unlockedObserver.Dispose();
}

} // namespace Larkspur::UI::Presenters
