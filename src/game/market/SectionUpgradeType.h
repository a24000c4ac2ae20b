/*
 * Lists the upgrade kinds that MarketSectionUpgrades::GetUpgradeByType can be asked for.
 */
#pragma once

namespace Larkspur::Market {

enum class SectionUpgradeType : int { Earnings = 0, Speed = 1, CustomerCount = 2 };

} // namespace Larkspur::Market
