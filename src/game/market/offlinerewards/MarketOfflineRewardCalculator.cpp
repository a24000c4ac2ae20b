/*
 * Values time away by picking one section, summing the output of its working desks, and scaling
 * that by the section's upgrades, the time and the configured multiplier. Other sections add
 * nothing.
 */
#include "game/market/MarketSectionService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/offlinerewards/OfflineRewardsSettings.h"

namespace Larkspur::Market::OfflineRewards {

double MarketOfflineRewardCalculator::GetOfflineReward(float offlineTime) const {
    IMarketSection* best = nullptr;
    for (IMarketSection* section : MarketSectionService::GetInstance()->Entities()) {
        if (section->Unlocked().Value() &&
            (!best || section->PriceMultiplier().Value() > best->PriceMultiplier().Value())) {
            best = section;
        }
    }
    if (!best) {
        return 0;
    }
    const double p = best->PriceMultiplier().Value();
    double desks = 0;
    for (const CashDesks::CashDesk* desk : best->CashDesks()) {
        if (desk->IsInitialized() && desk->Unlocked().Value()) {
            // The desk's earnings upgrade adds to the price multiplier, while its speed multiplies
            // the sum: with p 2, earnings 1 and speed 1.5 a desk gives 4.5.
            desks +=
                (p + desk->Upgrades().EarningsUpgrade().Value()) * desk->Upgrades().SpeedUpgrade().Value();
        }
    }
    auto& upgrades = best->Upgrades();
    const double e = upgrades.EarningUpgrade().Value();
    const double s = upgrades.SpeedUpgrade().Value();
    const double n = upgrades.CustomerCountUpgrade().Value();
    // With desks 4.5, section upgrades of 1, 7200 seconds and a multiplier of 0.1, this is about
    // 324.
    return (desks / 10) * (e * s * n) * offlineTime * settings->RewardMultiplier();
}

} // namespace Larkspur::Market::OfflineRewards
