// PunchTween: an interface icon that asks to be looked at: from its first frame on it wobbles about
// its z axis (a rotation punch of `angle` degrees, vibrato 5, elasticity 1) for 2 seconds, rests 5
// seconds, and so on for as long as it lives.
//
// While the player's reduce-motion switch is on the icon rests at its authored rotation; switching
// it off starts the wobble again from its beginning.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Larkspur::Visuals {

class PunchTween : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<PunchTween>& d);

    static constexpr float PunchDuration = 2.0f;
    static constexpr float RestDuration = 5.0f;
    static constexpr int PunchVibrato = 5;
    static constexpr float PunchElasticity = 1.0f;

    float angle = 45.0f;

    bool Wobbling() const { return sequence.IsPlaying(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(bool reduceMotion);

    Engine::Tween sequence;
    Engine::Subscription motionSubscription;
};

} // namespace Larkspur::Visuals
