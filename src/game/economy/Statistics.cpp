/*
 * Runs three totals in memory and exchanges two of them with the save store. OnAwake loads the
 * totals and then subscribes to loading, saving and earnings; Update adds frame time in between.
 * Only SavingData hands the totals back to the store.
 */
#include "game/economy/Statistics.h"

namespace Larkspur::Economy {

void Statistics::OnAwake() {
    persistenceService = Persistence::PersistenceService::GetInstance();
    playerResources = PlayerResources::GetInstance();
    // Reads what the store holds now; the Loaded subscription repeats this for later loads.
    LoadData();
    loadedSubscription = persistenceService->Loaded.Subscribe([this] { LoadData(); });
    savingSubscription = persistenceService->Saving.Subscribe([this] { SavingData(); });
    earnedSubscription = playerResources->MoneyEarned.Subscribe(
        [this](double amount) { totalEarnedMoney = SaturatingSum(totalEarnedMoney, amount); });
}

void Statistics::Update() {
    const double dt = GetWorld().GetTime().DeltaTime();
    sessionTime += dt;
    totalTime += dt;
}

void Statistics::LoadData() {
    const auto record =
        persistenceService->GetData<SaveData>(StatisticsDataKey, std::make_shared<SaveData>());
    // Replaces the running totals instead of adding to them; sessionTime is left alone.
    totalTime = record->TotalPlayTime;
    totalEarnedMoney = record->TotalEarnedMoney;
}

void Statistics::SavingData() {
    auto record = std::make_shared<SaveData>();
    record->TotalPlayTime = totalTime;
    record->TotalEarnedMoney = totalEarnedMoney;
    persistenceService->SetData(StatisticsDataKey, record);
}

} // namespace Larkspur::Economy
