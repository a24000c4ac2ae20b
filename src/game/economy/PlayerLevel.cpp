/*
 * Counts the money PlayerResources reports and saves that count with the level. Loading and
 * leveling up both end in UpdateNextLevelValues, which derives threshold and reward from the
 * level, so neither is saved.
 */
#include "game/economy/PlayerLevel.h"

#include "engine/content/TypeDescription.h"

#include <limits>

namespace Larkspur::Economy {

void PlayerLevel::OnAwake() {
    persistenceService = Persistence::PersistenceService::GetInstance();
    playerResources = PlayerResources::GetInstance();
    earnedSubscription = playerResources->MoneyEarned.Subscribe(
        [this](double amount) { earnedMoney.SetValue(SaturatingSum(earnedMoney.Value(), amount)); });
    loadedSubscription = persistenceService->Loaded.Subscribe([this] { LoadData(); });
    savingSubscription = persistenceService->Saving.Subscribe([this] { SavingData(); });
    // Loads right away too, so the level is set without waiting for a Loaded event.
    LoadData();
}

bool PlayerLevel::IsNextLevelDefined() const {
    return playerLevelData && level.Value() < playerLevelData->MaxLevel();
}

void PlayerLevel::UpdateNextLevelValues() {
    if (!IsNextLevelDefined()) {
        // Earned money saturates at this same value, so the threshold alone would not stop a
        // level-up; CanLevelUp therefore tests IsNextLevelDefined as well.
        nextLevelMoney.SetValue(std::numeric_limits<double>::max());
        levelUpReward.SetValue(0);
        return;
    }
    // The curves are asked for the level to be reached, so at level 4 they are read for 5. A
    // missing curve gives 0.
    const int next = level.Value() + 1;
    const auto cost = playerLevelData->CostPerLevel();
    const auto value = playerLevelData->ValuePerLevel();
    nextLevelMoney.SetValue(cost ? Upgrades::Values::UpgradedValueExtensions::GetNextLevelValue(*cost, next)
                                 : 0);
    levelUpReward.SetValue(value ? Upgrades::Values::UpgradedValueExtensions::GetNextLevelValue(*value, next)
                                 : 0);
}

void PlayerLevel::LevelUp() {
    // The level goes up first because UpdateNextLevelValues reads it. Money above the threshold is
    // not carried over: 150 earned against 100 restarts at 0.
    level.SetValue(level.Value() + 1);
    earnedMoney.SetValue(0);
    UpdateNextLevelValues();
}

void PlayerLevel::LoadData() {
    const auto record =
        persistenceService->GetData<SaveData>(PlayerLevelPersistenceKey, std::make_shared<SaveData>());
    level.SetValue(record->Level);
    earnedMoney.SetValue(record->EarnedMoney);
    UpdateNextLevelValues();
}

void PlayerLevel::SavingData() {
    // Each save gets a new record, so later play does not alter one already handed over.
    auto record = std::make_shared<SaveData>();
    record->Level = level.Value();
    record->EarnedMoney = earnedMoney.Value();
    persistenceService->SetData(PlayerLevelPersistenceKey, record);
}

void PlayerLevel::Describe(Engine::Content::TypeDescription<PlayerLevel>& d) {
    d.Field("playerLevelData", &PlayerLevel::playerLevelData).Required();
}

} // namespace Larkspur::Economy
