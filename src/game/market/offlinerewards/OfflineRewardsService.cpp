/*
 * Keeps one running total of time away, from which the reward is computed on demand.
 * Initialization joins the saved total with the time since the last session, later pauses can
 * extend it, and each save writes it back.
 */
#include "game/market/offlinerewards/OfflineRewardsService.h"

#include "engine/content/TypeDescription.h"

#include <algorithm>
#include <cmath>

namespace Larkspur::Market::OfflineRewards {

const OfflineRewardsSettings& OfflineRewardsService::Settings() const {
    // Stands in when no settings are assigned, so callers can use the reference without a null
    // check.
    static const OfflineRewardsSettings defaults;
    return settings ? *settings : defaults;
}

void OfflineRewardsService::OnInitialize() {
    persistenceService = Persistence::PersistenceService::GetInstance();
    savingSubscription = persistenceService->Saving.Subscribe([this] { OnSavingGame(); });
    gameTimeService = TimeTracking::GameTimeService::GetInstance();
    unpausedSubscription =
        gameTimeService->GameUnpaused.Subscribe([this](float pause) { OnGameUnpaused(pause); });
    LoadGame();
    // LoadGame must run first, since its saved total is added here. With the default limits, 7000
    // saved plus 500 away is capped at 7200, while 50 plus 60 falls under the minimum of 120 and
    // becomes 0.
    offlineTime = std::clamp(gameTimeService->TimeSinceLastSession() + offlineTime, 0.0f,
                             Settings().OfflineTimeLimit());
    if (offlineTime < Settings().MinimumOfflineTime()) {
        offlineTime = 0;
    }
    rewardCalculator = std::make_unique<MarketOfflineRewardCalculator>(
        settings ? settings : std::make_shared<OfflineRewardsSettings>());
}

void OfflineRewardsService::LoadGame() {
    // With no record stored, the fresh Data passed as fallback gives 0.
    offlineTime =
        persistenceService->GetData<Data>(PersistenceKey, std::make_shared<Data>())->AccumulatedOfflineTime;
}

void OfflineRewardsService::OnSavingGame() {
    auto record = std::make_shared<Data>();
    record->AccumulatedOfflineTime = offlineTime;
    persistenceService->SetData(PersistenceKey, record);
}

bool OfflineRewardsService::IsEligibleForReward() const {
    // The reward is already rounded down, so a raw value of 0.9 counts as 0 and is not eligible.
    return Settings().MinimumOfflineTime() > 0 && GetOfflineReward() >= 1;
}

double OfflineRewardsService::GetOfflineReward() const {
    // Before OnInitialize has made the calculator the reward is 0.
    return rewardCalculator ? std::floor(rewardCalculator->GetOfflineReward(offlineTime)) : 0;
}

void OfflineRewardsService::OnGameUnpaused(float pauseTime) {
    // Eligibility is judged on the total before this pause is added.
    if (!IsEligibleForReward()) {
        return; // a pause during play does not start an offline reward by itself
    }
    offlineTime = std::clamp(offlineTime + pauseTime, 0.0f, Settings().OfflineTimeLimit());
    OfflineRewardUnlockedAfterPause.Raise();
}

void OfflineRewardsService::Describe(Engine::Content::TypeDescription<OfflineRewardsService>& d) {
    d.Field("settings", &OfflineRewardsService::settings).Required();
}

} // namespace Larkspur::Market::OfflineRewards
