/*
 * Turns changes in the player's level data into button, bar and animation state. Start subscribes
 * to earned money, level and the reduced-motion setting, and all three lead to Refresh, which
 * recomputes everything from current values rather than from the event's argument. Two remembered
 * states, available and animating, keep repeated refreshes from firing the callbacks again or
 * stacking tweens. A click takes a separate path and shows the level view.
 */
#include "game/ui/presenters/LevelUpButtonPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/applicationsetup/ReducedMotion.h"
#include "game/economy/PlayerLevel.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/UpgradeLevelView.h"

namespace Larkspur::UI::Presenters {

void LevelUpButtonPresenter::Describe(Engine::Content::TypeDescription<LevelUpButtonPresenter>& d) {
    d.Field("button", &LevelUpButtonPresenter::button).Required();
    d.Field("levelUpProgress", &LevelUpButtonPresenter::levelUpProgress).Required();
    d.Field("animationRoot", &LevelUpButtonPresenter::animationRoot);
    d.Field("whenLevelUpAvailable", &LevelUpButtonPresenter::whenLevelUpAvailable);
    d.Field("whenLevelUpUnavailable", &LevelUpButtonPresenter::whenLevelUpUnavailable);
}

void LevelUpButtonPresenter::Start() {
    playerLevel = Economy::PlayerLevel::GetInstance();
    // Without a PlayerLevel nothing is subscribed, so Refresh, which uses the pointer unchecked,
    // never runs.
    if (!playerLevel) {
        return;
    }
    earnedSubscription = playerLevel->EarnedMoney().Subscribe([this](const double&) { Refresh(); });
    levelSubscription = playerLevel->Level().Subscribe([this](const int&) { Refresh(); });
    motionSubscription = GetWorld().GetSystem<ApplicationSetup::ReducedMotion>().Changed.Subscribe(
        [this](bool) { Refresh(); });
    if (Engine::UI::Button* target = button.Get()) {
        clickSubscription = target->Clicked.Subscribe([this] { OpenLevelView(); });
    }
}

// The handlers capture this, so they must be gone before the component is.
void LevelUpButtonPresenter::OnDestroy() {
    earnedSubscription.Dispose();
    levelSubscription.Dispose();
    clickSubscription.Dispose();
    motionSubscription.Dispose();
}

void LevelUpButtonPresenter::Refresh() {
    const bool canLevelUp = playerLevel->CanLevelUp();
    if (Engine::UI::Button* target = button.Get()) {
        target->SetInteractable(canLevelUp);
    }
    if (Engine::UI::Slider* progress = levelUpProgress.Get()) {
        // The division is done in double and narrowed only afterwards: 250 earned of 1000 gives
        // 0.25f.
        progress->SetValue(
            static_cast<float>(playerLevel->EarnedMoney().Value() / playerLevel->NextLevelMoney().Value()));
    }
    // Starting from -1, the first refresh differs from both 0 and 1 and so always invokes one
    // list; a second refresh with the same answer invokes none.
    if (available != static_cast<int>(canLevelUp)) {
        // Stored before the callbacks run, so a callback that leads back into Refresh does not
        // fire the same list again.
        available = canLevelUp ? 1 : 0;
        (canLevelUp ? whenLevelUpAvailable : whenLevelUpUnavailable).Invoke();
    }
    Engine::SceneObject* root = animationRoot.Get();
    if (!root) {
        return;
    }
    auto& tweens = GetWorld().GetSystem<Engine::TweenSystem>();
    const bool pulse = canLevelUp && !ApplicationSetup::ReducedMotion::IsOn();
    // Money can change many times during one pulse; without the animating check each refresh would
    // add another endless tween.
    if (pulse && !animating) {
        Engine::DoScale(root->GetTransform(), PulseScale, PulseDuration)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetTarget(root->GetTransform());
        animating = true;
    } else if (!pulse && animating) {
        // Rewind needs the tween alive to restore the starting scale, so it comes before Kill,
        // which ends the endless loop.
        tweens.Rewind(root->GetTransform());
        tweens.Kill(root->GetTransform());
        animating = false;
    }
}

void LevelUpButtonPresenter::OpenLevelView() {
    if (auto* view = UiViewManager::GetInstance()->GetView<Views::UpgradeLevelView>()) {
        view->Show(false);
    }
}

} // namespace Larkspur::UI::Presenters
