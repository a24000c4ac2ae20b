// UnlockEffects: celebrates the unlock of the cash desk or section above it (the first
// IUnlockableSectionObject among its parents) by invoking onUnlocked when the object goes from
// locked to unlocked while the game runs. An object already unlocked on the component's first frame
// (restored from the save) shows nothing.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "game/visuals/EffectGroup.h"

namespace Larkspur::Market::Unlocking {
class IUnlockableSectionObject;
}

namespace Larkspur::Visuals {

class UnlockEffects : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<UnlockEffects>& d);

    EffectGroup onUnlocked;

    int InvokeCount() const { return invokeCount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnUnlockedChanged(bool unlocked);

    Engine::Subscription subscription;
    bool wasUnlocked = false;
    int invokeCount = 0;
};

} // namespace Larkspur::Visuals
