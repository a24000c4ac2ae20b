// Statistics: play time of this run and of all runs (scaled game time), and all money ever earned.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/economy/PlayerResources.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveArchive.h"

namespace Larkspur::Economy {

// Accumulates play time per frame and earnings per MoneyEarned event, so spending does not lower
// the earned total. Session time starts at zero with the instance and is not part of SaveData; the
// other two totals are copied into a record on saving and overwritten from one on loading. OnAwake
// must run before the totals mean anything, as it fetches both services and subscribes.
class Statistics : public MonoSingleton<Statistics> {
public:
    static void Describe(Engine::Content::TypeDescription<Statistics>&) {}

    static constexpr const char* StatisticsDataKey = "StatisticsData";

    struct SaveData : Persistence::SaveRecord<SaveData> {
        static constexpr std::string_view Tag = "Larkspur.Economy.Statistics+SaveData, Larkspur";
        double TotalPlayTime = 0;
        double TotalEarnedMoney = 0;
        // The quoted names label the values in the save, so they must stay as they are for
        // existing saves to be read.
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("TotalPlayTime", TotalPlayTime);
            archive.Field("TotalEarnedMoney", TotalEarnedMoney);
        }
    };

    double SessionTime() const { return sessionTime; }
    double TotalTime() const { return totalTime; }
    double TotalEarnedMoney() const { return totalEarnedMoney; }

protected:
    void OnAwake() override;
    void Update() override;

private:
    void LoadData();
    void SavingData();

    Persistence::PersistenceService* persistenceService = nullptr;
    PlayerResources* playerResources = nullptr;
    double sessionTime = 0;
    double totalTime = 0;
    double totalEarnedMoney = 0;
    Engine::Subscription loadedSubscription;
    Engine::Subscription savingSubscription;
    Engine::Subscription earnedSubscription;
};

} // namespace Larkspur::Economy
