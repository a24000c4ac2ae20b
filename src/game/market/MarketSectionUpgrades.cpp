/*
 * Looks up a section's three upgrades once, at construction, and hands them out by type.
 * Construction either ends with all three present or throws, which is why GetUpgradeByType and the
 * accessors dereference without a check.
 */
#include "game/market/MarketSectionUpgrades.h"

#include <stdexcept>
#include <string>

namespace Larkspur::Market {

MarketSectionUpgrades::MarketSectionUpgrades(MarketSectionData& sectionData,
                                             Upgrades::UpgradeService& upgradeService)
    : speedUpgrade_(upgradeService.GetUpgrade(sectionData.SpeedUpgrade(), sectionData.Id())),
      earningUpgrade_(upgradeService.GetUpgrade(sectionData.EarningsUpgrade(), sectionData.Id())),
      customerCountUpgrade_(upgradeService.GetUpgrade(sectionData.CustomerCountUpgrade(), sectionData.Id())) {
    // One missing upgrade is enough to reject the section; the message carries its id so the
    // faulty data can be found.
    if (!speedUpgrade_ || !earningUpgrade_ || !customerCountUpgrade_) {
        throw std::invalid_argument("Section " + sectionData.Id() + " lacks an upgrade definition");
    }
}

Upgrades::IUpgrade& MarketSectionUpgrades::GetUpgradeByType(SectionUpgradeType type) const {
    switch (type) {
    case SectionUpgradeType::Earnings:
        return *earningUpgrade_;
    case SectionUpgradeType::Speed:
        return *speedUpgrade_;
    case SectionUpgradeType::CustomerCount:
        return *customerCountUpgrade_;
    }
    // Reached only by a number cast to the enum, such as 3.
    throw std::invalid_argument("Unknown section upgrade type: " + std::to_string(static_cast<int>(type)));
}

} // namespace Larkspur::Market
