// LevelUpButtonPresenter: the progress towards the next level under the level label, and the button
// that opens the level view. The progress bar shows EarnedMoney / NextLevelMoney; the button takes
// clicks only while a level-up is possible, and then its animation root pulses (a yoyo scale to
// 1.04) until it no longer is, when the root goes back to its authored scale. With reduce motion
// on the root keeps still. whenLevelUpAvailable and whenLevelUpUnavailable run on every change of
// whether a level-up is possible (the star icon's shake is bound to them), the first state included.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Engine {
class SceneObject;
}
namespace Engine::UI {
class Button;
class Slider;
} // namespace Engine::UI
namespace Larkspur::Economy {
class PlayerLevel;
}

namespace Larkspur::UI::Presenters {

class LevelUpButtonPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<LevelUpButtonPresenter>& d);

    static constexpr float PulseScale = 1.04f;
    static constexpr float PulseDuration = 0.3f;

    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Slider> levelUpProgress;
    // The object whose transform pulses; may be unset: no pulse.
    Engine::Ref<Engine::SceneObject> animationRoot;
    Engine::Content::CallbackList whenLevelUpAvailable;
    Engine::Content::CallbackList whenLevelUpUnavailable;

    bool Animating() const { return animating; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    void OpenLevelView();

    Economy::PlayerLevel* playerLevel = nullptr;
    bool animating = false;
    int available = -1; // whether a level-up was possible at the last refresh; -1 before the first
    Engine::Subscription earnedSubscription;
    Engine::Subscription motionSubscription;
    Engine::Subscription levelSubscription;
    Engine::Subscription clickSubscription;
};

} // namespace Larkspur::UI::Presenters
