// IconShakeTween: a shake of an interface icon, started and stopped by authored calls ("Play()",
// "Stop()"). The icon turns to -angle degrees about its z axis over `duration`, then to +angle over
// as long, and again from the start, until stopped; stopped, it rests at its authored rotation.
// The sequence is built on the first frame and rests there, paused, until played.
//
// While the player's reduce-motion switch is on the icon keeps still: Play only remembers that it
// was asked to shake, and switching reduce motion off while asked starts the shake.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Larkspur::Visuals {

class IconShakeTween : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<IconShakeTween>& d);

    float angle = 4.0f;
    float duration = 0.2f;

    void Play();
    void Stop();

    // Asked to shake (Play since the last Stop).
    bool Wanted() const { return wanted; }
    bool Shaking() const { return sequence.IsPlaying(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Apply();

    Engine::Tween sequence;
    Engine::Subscription motionSubscription;
    bool built = false;
    bool wanted = false;
};

} // namespace Larkspur::Visuals
