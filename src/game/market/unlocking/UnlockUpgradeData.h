// The unlock of a section or cash desk, kept as a one-level upgrade of value and cost 0 under the
// id of the owner's data asset: the upgrade service saves and restores it with every other level,
// so unlocks need no record of their own. Unlocked exactly when the upgrade is at its max level.
#pragma once

#include "engine/core/ReactiveProperty.h"
#include "game/upgrades/IUpgrade.h"
#include "game/upgrades/IUpgradeData.h"

#include <memory>
#include <string>

namespace Larkspur::Market::Unlocking {

class UnlockUpgradeValueData final : public Upgrades::Values::IUpgradedValueData {
public:
    double CalculateValueSum(int, int) const override { return 0; }
};

class UnlockUpgradeData final : public Upgrades::IUpgradeData {
public:
    explicit UnlockUpgradeData(std::string id) : id_(std::move(id)) {}

    const std::string& Id() const override { return id_; }
    int MaxLevel() const override { return 1; }
    std::shared_ptr<const Upgrades::Values::IUpgradedValueData> ValuePerLevel() const override {
        return value_;
    }
    std::shared_ptr<const Upgrades::Values::IUpgradedValueData> CostPerLevel() const override {
        return cost_;
    }

private:
    std::string id_;
    std::shared_ptr<UnlockUpgradeValueData> value_ = std::make_shared<UnlockUpgradeValueData>();
    std::shared_ptr<UnlockUpgradeValueData> cost_ = std::make_shared<UnlockUpgradeValueData>();
};

// The unlock state shared by sections and cash desks: the unlock upgrade from the upgrade service,
// and Unlocked following its level.
class UnlockState {
public:
    // Asks the upgrade service for the owner's unlock upgrade; unlockedAutomatically sets it at once.
    void Initialize(const std::string& ownerDataId, bool unlockedAutomatically);
    const Engine::IReadOnlyReactiveProperty<bool>& Unlocked() const { return unlocked_; }
    void Unlock();
    const std::shared_ptr<Upgrades::IUpgrade>& UnlockUpgrade() const { return unlockUpgrade_; }

private:
    std::shared_ptr<Upgrades::IUpgrade> unlockUpgrade_;
    Engine::ReactiveProperty<bool> unlocked_{false};
    Engine::Subscription levelSubscription_;
};

} // namespace Larkspur::Market::Unlocking
