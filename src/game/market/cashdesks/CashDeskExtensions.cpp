/*
 * Tells whether a desk has an upgrade the player could buy now, testing the speed upgrade only
 * when the earnings upgrade fails.
 */
#include "game/market/cashdesks/CashDeskExtensions.h"

#include "game/market/cashdesks/CashDesk.h"
#include "game/upgrades/IUpgrade.h"

namespace Larkspur::Market::CashDesks {

bool CashDeskExtensions::CanPurchaseAnyUpgrade(const CashDesk& cashDesk,
                                               const Economy::PlayerResources& playerResources) {
    // Upgrades() dereferences a pointer that stays null until the desk is initialized, so this
    // check must come first.
    if (!cashDesk.IsInitialized()) {
        return false;
    }
    using Upgrades::UpgradeExtensions;
    const auto canBuy = [&playerResources](Upgrades::IUpgrade& upgrade) {
        return !UpgradeExtensions::IsMaxLevel(upgrade) &&
               UpgradeExtensions::CanAfford(upgrade, playerResources);
    };
    return canBuy(cashDesk.Upgrades().EarningsUpgrade()) || canBuy(cashDesk.Upgrades().SpeedUpgrade());
}

} // namespace Larkspur::Market::CashDesks
