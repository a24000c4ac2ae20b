/*
 * Turns each click into a scale punch on the target. The tween is registered under this component
 * rather than under the bouncing object, which is how the next click finds it and completes it
 * first.
 */
#include "game/ui/presenters/animations/ButtonClickBounce.h"

#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "game/applicationsetup/MotionSection.h"

namespace Larkspur::UI::Presenters::Animations {

void ButtonClickBounce::Describe(Engine::Content::TypeDescription<ButtonClickBounce>& d) {
    d.Field("target", &ButtonClickBounce::target);
}

void ButtonClickBounce::Awake() {
    if (!target.IsSet()) {
        target = Engine::Ref<Engine::SceneObject>(&GetSceneObject());
    }
    auto* button = GetComponent<Engine::UI::Button>();
    if (button == nullptr) {
        Engine::LogWarning("ButtonClickBounce on " + GetSceneObject().Name() + " has no button to bounce.",
                           this);
        return;
    }
    clickSubscription = button->Clicked.Subscribe([this] { Bounce(); });
}

void ButtonClickBounce::OnDestroy() {
    clickSubscription.Dispose();
}

void ButtonClickBounce::Bounce() {
    // Comes before the reduced motion check, so a bounce already running is still finished when
    // that setting has been switched on meanwhile.
    Engine::TweenSystem::Of(this).Complete(*this);
    if (ApplicationSetup::Settings::Sections::MotionSection().ReduceMotion()) {
        return;
    }
    if (Engine::SceneObject* bouncing = target.Get()) {
        // The one strength value fills all three axes, giving a punch of 0.1 on x, y and z.
        Engine::DoPunchScale(bouncing->GetTransform(), glm::vec3(PunchStrength), PunchDuration, PunchVibrato,
                             PunchElasticity)
            .SetTarget(*this);
    }
}

} // namespace Larkspur::UI::Presenters::Animations
