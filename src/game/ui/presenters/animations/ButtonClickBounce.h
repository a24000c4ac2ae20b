// ButtonClickBounce: gives the button on its own object a short scale punch on every click. A click
// during a bounce first completes the running one, so the scale never drifts.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Larkspur::UI::Presenters::Animations {

class ButtonClickBounce : public Engine::Component {
public:
    static constexpr float PunchStrength = 0.1f;
    static constexpr float PunchDuration = 0.25f;
    static constexpr int PunchVibrato = 5;
    static constexpr float PunchElasticity = 1.0f;

    static void Describe(Engine::Content::TypeDescription<ButtonClickBounce>& d);

    // What bounces; this component's own object when left empty.
    Engine::Ref<Engine::SceneObject> target;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bounce();

    Engine::Subscription clickSubscription;
};

} // namespace Larkspur::UI::Presenters::Animations
