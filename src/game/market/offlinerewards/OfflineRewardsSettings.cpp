/*
 * Exposes the three tuning values to content under their own keys; none is marked required, and
 * the class gives each a default.
 */
#include "game/market/offlinerewards/OfflineRewardsSettings.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::OfflineRewards {

void OfflineRewardsSettings::Describe(Engine::Content::TypeDescription<OfflineRewardsSettings>& d) {
    d.Field("minimumOfflineTime", &OfflineRewardsSettings::minimumOfflineTime);
    d.Field("offlineTimeLimit", &OfflineRewardsSettings::offlineTimeLimit);
    d.Field("rewardMultiplier", &OfflineRewardsSettings::rewardMultiplier);
}

} // namespace Larkspur::Market::OfflineRewards
