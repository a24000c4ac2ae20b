// A market section's authored data: unlock rule, price multiplier, its cash desks' data (in the
// order of the desk components below the section) and its three upgrades.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/DataScriptableObject.h"
#include "game/foundation/ReferenceVariables.h"
#include "game/market/cashdesks/CashDeskData.h"
#include "game/market/unlocking/UnlockSettings.h"
#include "game/upgrades/UpgradeDataSelector.h"

#include <memory>
#include <vector>

namespace Larkspur::Market {

class MarketSectionData final : public DataScriptableObject {
public:
    static void Describe(Engine::Content::TypeDescription<MarketSectionData>& d);

    bool isUnlockedAutomatically = false;
    Unlocking::UnlockSettings unlockSettings;
    Orlo::Modules::ReferenceVariables::DoubleVariable priceMultiplier{1.0};
    std::vector<std::shared_ptr<CashDesks::CashDeskData>> cashDesks;
    Upgrades::UpgradeDataSelector earningsUpgrade;
    Upgrades::UpgradeDataSelector speedUpgrade;
    Upgrades::UpgradeDataSelector customerCountUpgrade;
    // The localization term of the section's name.
    std::string nameTerm;

    std::string_view TypeName() const override { return "MarketSectionData"; }
    Orlo::Modules::ReferenceVariables::DoubleVariable& PriceMultiplier() { return priceMultiplier; }
    bool IsUnlockedAutomatically() const { return isUnlockedAutomatically; }
    const Unlocking::UnlockSettings& UnlockSettings() const { return unlockSettings; }
    const std::vector<std::shared_ptr<CashDesks::CashDeskData>>& CashDesks() const { return cashDesks; }
    std::shared_ptr<Upgrades::IUpgradeData> EarningsUpgrade() { return earningsUpgrade.GetUpgradeData(Id()); }
    std::shared_ptr<Upgrades::IUpgradeData> SpeedUpgrade() { return speedUpgrade.GetUpgradeData(Id()); }
    std::shared_ptr<Upgrades::IUpgradeData> CustomerCountUpgrade() {
        return customerCountUpgrade.GetUpgradeData(Id());
    }
};

} // namespace Larkspur::Market
