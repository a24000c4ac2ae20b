// A section's three upgrades, named per section (data id + "-" + section id) so that sections that
// share a definition still level apart.
#pragma once

#include "game/market/MarketSectionData.h"
#include "game/market/SectionUpgradeType.h"
#include "game/upgrades/IUpgrade.h"
#include "game/upgrades/UpgradeService.h"

namespace Larkspur::Market {

class MarketSectionUpgrades {
public:
    MarketSectionUpgrades(MarketSectionData& sectionData, Upgrades::UpgradeService& upgradeService);

    Upgrades::IUpgrade& SpeedUpgrade() const { return *speedUpgrade_; }
    Upgrades::IUpgrade& EarningUpgrade() const { return *earningUpgrade_; }
    Upgrades::IUpgrade& CustomerCountUpgrade() const { return *customerCountUpgrade_; }
    // Throws std::invalid_argument "Unknown section upgrade type: {0}" for any other value.
    Upgrades::IUpgrade& GetUpgradeByType(SectionUpgradeType type) const;

private:
    std::shared_ptr<Upgrades::IUpgrade> speedUpgrade_;
    std::shared_ptr<Upgrades::IUpgrade> earningUpgrade_;
    std::shared_ptr<Upgrades::IUpgrade> customerCountUpgrade_;
};

} // namespace Larkspur::Market
