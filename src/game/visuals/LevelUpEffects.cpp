/*
 * Keeps the last level seen and fires the effect group when a new value exceeds it. Without a
 * player level at start nothing is subscribed.
 */
#include "game/visuals/LevelUpEffects.h"

#include "engine/content/TypeDescription.h"
#include "game/economy/PlayerLevel.h"

namespace Larkspur::Visuals {

void LevelUpEffects::Describe(Engine::Content::TypeDescription<LevelUpEffects>& d) {
    d.Field("onLevelUp", &LevelUpEffects::onLevelUp);
}

void LevelUpEffects::Start() {
    Economy::PlayerLevel* playerLevel = Economy::PlayerLevel::GetInstance();
    if (playerLevel == nullptr) {
        return;
    }
    level = playerLevel->Level().Value();
    subscription = playerLevel->Level().Subscribe([this](const int& value) {
        const bool rose = value > level;
        // Stored on a fall too: from 5 to 3 and then to 4 fires once, for the 4.
        level = value;
        if (rose) {
            ++invokeCount;
            onLevelUp.Invoke(GetWorld());
        }
    });
}

void LevelUpEffects::OnDestroy() {
    subscription.Dispose();
}

} // namespace Larkspur::Visuals
