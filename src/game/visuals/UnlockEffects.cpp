/*
 * Watches the unlockable found at or above its object and fires the effect group on each step from
 * locked to unlocked. With none found it logs a warning and stays idle.
 */
#include "game/visuals/UnlockEffects.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "game/market/unlocking/IUnlockableSectionObject.h"

namespace Larkspur::Visuals {

void UnlockEffects::Describe(Engine::Content::TypeDescription<UnlockEffects>& d) {
    d.Field("onUnlocked", &UnlockEffects::onUnlocked);
}

void UnlockEffects::Start() {
    auto* unlockable = GetComponentInParent<Market::Unlocking::IUnlockableSectionObject>(true);
    if (unlockable == nullptr) {
        Engine::LogWarning("UnlockEffects on " + GetSceneObject().Name() + " is below nothing that unlocks.",
                           this);
        return;
    }
    // Read before subscribing, so a report of the state it started in does not count as an unlock.
    wasUnlocked = unlockable->Unlocked().Value();
    subscription =
        unlockable->Unlocked().Subscribe([this](const bool& unlocked) { OnUnlockedChanged(unlocked); });
}

void UnlockEffects::OnDestroy() {
    subscription.Dispose();
}

void UnlockEffects::OnUnlockedChanged(bool unlocked) {
    const bool opened = unlocked && !wasUnlocked;
    // Updated in both directions, so locking again and unlocking again fires a second time.
    wasUnlocked = unlocked;
    if (opened) {
        ++invokeCount;
        onUnlocked.Invoke(GetWorld());
    }
}

} // namespace Larkspur::Visuals
