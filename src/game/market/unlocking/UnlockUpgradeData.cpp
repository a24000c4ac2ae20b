/*
 * Keeps a section's or cash desk's unlocked flag in step with the level of its unlock upgrade, so
 * Unlock only raises the level and the subscription updates the flag.
 */
#include "game/market/unlocking/UnlockUpgradeData.h"

#include "game/upgrades/UpgradeService.h"

namespace Larkspur::Market::Unlocking {

void UnlockState::Initialize(const std::string& ownerDataId, bool unlockedAutomatically) {
    unlockUpgrade_ =
        Upgrades::UpgradeService::GetInstance()->GetUpgrade(std::make_shared<UnlockUpgradeData>(ownerDataId));
    if (unlockedAutomatically) {
        unlockUpgrade_->Level().SetValue(unlockUpgrade_->MaxLevel());
    }
    // The callback captures this, so the UnlockState must stay at the same address while
    // subscribed.
    levelSubscription_ = unlockUpgrade_->Level().Subscribe(
        [this](const int&) { unlocked_.SetValue(Upgrades::UpgradeExtensions::IsMaxLevel(*unlockUpgrade_)); });
}

void UnlockState::Unlock() {
    // Before Initialize there is no upgrade, and the call does nothing.
    if (unlockUpgrade_) {
        unlockUpgrade_->Level().SetValue(unlockUpgrade_->MaxLevel());
    }
}

} // namespace Larkspur::Market::Unlocking
