// PlayerLevel: the player's level, from 1. Money earned since the last level-up counts toward the
// next level's threshold; leveling up pays its reward (the caller pays it, before LevelUp) and
// starts counting again from zero. Thresholds (cost curve), rewards (value curve) and the highest
// level come from one upgrade data asset.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/ReactiveProperty.h"
#include "game/economy/PlayerResources.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveArchive.h"
#include "game/upgrades/UpgradeData.h"

namespace Larkspur::Economy {

class PlayerLevel : public MonoSingleton<PlayerLevel> {
public:
    static void Describe(Engine::Content::TypeDescription<PlayerLevel>& d);

    static constexpr const char* PlayerLevelPersistenceKey = "PlayerLevelData";

    struct SaveData : Persistence::SaveRecord<SaveData> {
        static constexpr std::string_view Tag = "Larkspur.Economy.PlayerLevel+SaveData, Larkspur";
        int Level = 1;
        double EarnedMoney = 0;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("Level", Level);
            archive.Field("EarnedMoney", EarnedMoney);
        }
    };

    std::shared_ptr<Upgrades::UpgradeData> playerLevelData;

    const Engine::IReadOnlyReactiveProperty<int>& Level() const { return level; }
    const Engine::IReadOnlyReactiveProperty<double>& EarnedMoney() const { return earnedMoney; }
    const Engine::IReadOnlyReactiveProperty<double>& NextLevelMoney() const { return nextLevelMoney; }
    const Engine::IReadOnlyReactiveProperty<double>& LevelUpReward() const { return levelUpReward; }

    bool CanLevelUp() const { return IsNextLevelDefined() && earnedMoney.Value() >= nextLevelMoney.Value(); }
    // Raises the level by one without checking CanLevelUp (the caller does).
    void LevelUp();
    bool IsNextLevelDefined() const;
    void UpdateNextLevelValues();

protected:
    void OnAwake() override;

private:
    void LoadData();
    void SavingData();

    PlayerResources* playerResources = nullptr;
    Persistence::PersistenceService* persistenceService = nullptr;
    Engine::ReactiveProperty<int> level{0};
    Engine::ReactiveProperty<double> earnedMoney{0.0};
    Engine::ReactiveProperty<double> nextLevelMoney{0.0};
    Engine::ReactiveProperty<double> levelUpReward{0.0};
    Engine::Subscription earnedSubscription;
    Engine::Subscription loadedSubscription;
    Engine::Subscription savingSubscription;
};

} // namespace Larkspur::Economy
