// How the offline reward is measured: the least time away that counts, the cap, and the scale.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescriptionFwd.h"

namespace Larkspur::Market::OfflineRewards {

class OfflineRewardsSettings final : public Engine::Asset {
public:
    static void Describe(Engine::Content::TypeDescription<OfflineRewardsSettings>& d);

    float minimumOfflineTime = 120; // 0 or less switches offline rewards off
    float offlineTimeLimit = 7200;
    float rewardMultiplier = 0.1f;

    std::string_view TypeName() const override { return "OfflineRewardsSettings"; }
    float MinimumOfflineTime() const { return minimumOfflineTime; }
    float OfflineTimeLimit() const { return offlineTimeLimit; }
    double RewardMultiplier() const { return rewardMultiplier; }
};

class IOfflineRewardCalculator {
public:
    virtual ~IOfflineRewardCalculator() = default;
    virtual double GetOfflineReward(float offlineTime) const = 0;
};

// The earning power of the best unlocked section (highest price multiplier, first registered on a
// tie) over the time away. No unlocked section earns nothing: 0.
class MarketOfflineRewardCalculator final : public IOfflineRewardCalculator {
public:
    explicit MarketOfflineRewardCalculator(std::shared_ptr<const OfflineRewardsSettings> rewardSettings)
        : settings(std::move(rewardSettings)) {}
    double GetOfflineReward(float offlineTime) const override;

private:
    std::shared_ptr<const OfflineRewardsSettings> settings;
};

} // namespace Larkspur::Market::OfflineRewards
