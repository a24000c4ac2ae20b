/*
 * Evaluates an upgrade's cost and value by reading the curve entry at the current level. A missing
 * definition or curve gives 0.
 */
#include "game/upgrades/Upgrade.h"

#include "game/economy/PlayerResources.h"

namespace Larkspur::Upgrades {

double Upgrade::NextLevelCost() {
    const auto curve = upgradeData ? upgradeData->CostPerLevel() : nullptr;
    return curve ? Values::UpgradedValueExtensions::GetNextLevelValue(*curve, level.Value()) : 0;
}

double Upgrade::Value() {
    const auto curve = upgradeData ? upgradeData->ValuePerLevel() : nullptr;
    return curve ? Values::UpgradedValueExtensions::GetNextLevelValue(*curve, level.Value()) : 0;
}

// A cost of 0, as from a missing curve, is affordable with an empty balance.
bool UpgradeExtensions::CanAfford(IUpgrade& upgrade, const Economy::PlayerResources& playerResources) {
    return upgrade.NextLevelCost() <= playerResources.Money().Value();
}

} // namespace Larkspur::Upgrades
