// A cash desk's authored data: its unlock rule and its two upgrades.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/DataScriptableObject.h"
#include "game/market/unlocking/UnlockSettings.h"
#include "game/upgrades/UpgradeDataSelector.h"

namespace Larkspur::Market::CashDesks {

class CashDeskData final : public DataScriptableObject {
public:
    static void Describe(Engine::Content::TypeDescription<CashDeskData>& d);

    bool isUnlockedAutomatically = false;
    Unlocking::UnlockSettings unlockSettings;
    Upgrades::UpgradeDataSelector earningsUpgrade;
    Upgrades::UpgradeDataSelector speedUpgrade;

    std::string_view TypeName() const override { return "CashDeskData"; }
    bool IsUnlockedAutomatically() const { return isUnlockedAutomatically; }
    const Unlocking::UnlockSettings& UnlockSettings() const { return unlockSettings; }
    // Resolved with this desk data's id as owner, so a derived selector gives the desk its own upgrade.
    std::shared_ptr<Upgrades::IUpgradeData> EarningsUpgrade() { return earningsUpgrade.GetUpgradeData(Id()); }
    std::shared_ptr<Upgrades::IUpgradeData> SpeedUpgrade() { return speedUpgrade.GetUpgradeData(Id()); }
};

} // namespace Larkspur::Market::CashDesks
