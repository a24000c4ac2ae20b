// OfflineRewardsService: the time the market went on running while the player was away (between
// a minimum and a cap), and the reward it is worth. The reward view pays it and clears the timer.
// Reads its record once, in OnInitialize, together with the game clock's time away: the save must
// be loaded before it starts.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "game/foundation/MonoSingleton.h"
#include "game/market/offlinerewards/OfflineRewardsSettings.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveArchive.h"
#include "game/timetracking/GameTimeService.h"

namespace Larkspur::Market::OfflineRewards {

class OfflineRewardsService : public MonoSingleton<OfflineRewardsService> {
public:
    static void Describe(Engine::Content::TypeDescription<OfflineRewardsService>& d);

    static constexpr const char* PersistenceKey = "OfflineRewardsService";

    struct Data : Persistence::SaveRecord<Data> {
        static constexpr std::string_view Tag =
            "Larkspur.Market.OfflineRewards.OfflineRewardsService+Data, Larkspur";
        float AccumulatedOfflineTime = 0;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("AccumulatedOfflineTime", AccumulatedOfflineTime);
        }
    };

    std::shared_ptr<OfflineRewardsSettings> settings;

    // Raised after a resume that extended a pending reward.
    Engine::Event<> OfflineRewardUnlockedAfterPause;

    float OfflineTime() const { return offlineTime; }
    bool IsEligibleForReward() const;
    double GetOfflineReward() const;
    void ClearOfflineRewardTimer() { offlineTime = 0; }

protected:
    void OnInitialize() override;

private:
    void LoadGame();
    void OnSavingGame();
    void OnGameUnpaused(float pauseTime);
    const OfflineRewardsSettings& Settings() const;

    Persistence::PersistenceService* persistenceService = nullptr;
    TimeTracking::GameTimeService* gameTimeService = nullptr;
    std::unique_ptr<IOfflineRewardCalculator> rewardCalculator;
    float offlineTime = 0;
    Engine::Subscription savingSubscription;
    Engine::Subscription unpausedSubscription;
};

} // namespace Larkspur::Market::OfflineRewards
