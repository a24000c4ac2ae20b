// LevelUpEffects: celebrates each level the player takes by invoking onLevelUp when the player
// level rises (not for the level the game starts with).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "game/visuals/EffectGroup.h"

namespace Larkspur::Visuals {

class LevelUpEffects : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<LevelUpEffects>& d);

    EffectGroup onLevelUp;

    int InvokeCount() const { return invokeCount; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Subscription subscription;
    int level = 0;
    int invokeCount = 0;
};

} // namespace Larkspur::Visuals
