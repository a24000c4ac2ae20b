/*
 * Follows a player's level from earned money to level-up, and through saving and loading. Money
 * earned through PlayerResources also counts towards the next level, while LevelUp resets that
 * count and moves to the next entry of the threshold and reward curves. Build is called by each
 * test itself, so that a save file can be put in place before the game starts.
 */
#include "game/economy/PlayerLevel.h"

#include "game/economy/PlayerResources.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"

#include <gtest/gtest.h>
#include <memory>

namespace Larkspur::Economy {
namespace {

using Testing::GameWorld;
// The largest finite double serves as the threshold when no further level is defined; even 1e300
// earned stays below it.
constexpr double Unreachable = 1.7976931348623157e308;

// Highest level 10; thresholds 0, 0, 100, 250, 400, ..., 1300 (entry 10); rewards 0, 0, 10, 15, ...
constexpr const char* TenLevels = "player-level";

// Writes a save holding a player level record; it takes effect at the next Build or LoadGame.
void WritePlayerLevel(GameWorld& game, int level, double earnedMoney) {
    auto record = std::make_shared<PlayerLevel::SaveData>();
    record->Level = level;
    record->EarnedMoney = earnedMoney;
    Testing::WriteSaveFile(game, Testing::SaveWith(PlayerLevel::PlayerLevelPersistenceKey, record));
}

class PlayerLevelTest : public ::testing::Test {
protected:
    // Fetches the instances again on each call, since a restart replaces the game they belonged
    // to.
    void Build() {
        game.BuildGame(TenLevels);
        level = PlayerLevel::GetInstance();
        resources = PlayerResources::GetInstance();
    }
    void ExpectState(int expectedLevel, double earned, double next, double reward) {
        EXPECT_EQ(level->Level().Value(), expectedLevel);
        EXPECT_EQ(level->EarnedMoney().Value(), earned);
        EXPECT_EQ(level->NextLevelMoney().Value(), next);
        EXPECT_EQ(level->LevelUpReward().Value(), reward);
    }

    GameWorld game;
    PlayerLevel* level = nullptr;
    PlayerResources* resources = nullptr;
};

TEST_F(PlayerLevelTest, NewPlayerEarnsTowardsLevelTwoAndStartsCountingAgainAfterLevelUp) {
    Build();
    ExpectState(1, 0, 100, 10);
    EXPECT_FALSE(level->CanLevelUp());

    resources->EarnMoney(120);
    EXPECT_EQ(level->EarnedMoney().Value(), 120);
    EXPECT_TRUE(level->CanLevelUp());

    // As the level-up view does it: pay the reward first, then level up.
    resources->EarnMoney(level->LevelUpReward().Value());
    // The order matters: LevelUp clears the earned money, so the reward of 10 does not count
    // towards level 3. The balance keeps it: 120 + 10 = 130.
    level->LevelUp();
    ExpectState(2, 0, 250, 15);
    EXPECT_FALSE(level->CanLevelUp());
    EXPECT_EQ(resources->Money().Value(), 130);
}

TEST_F(PlayerLevelTest, LevelUpIsAllowedFromExactlyTheThreshold) {
    Build();
    struct Case {
        double earn;
        double total;
        bool canLevelUp;
    };
    // Earnings add up across the cases: 99 is one short, 99 + 1 meets the threshold of 100
    // exactly, and 600 is well over it.
    for (const Case& c :
         std::vector<Case>{{0, 0, false}, {99, 99, false}, {1, 100, true}, {500, 600, true}}) {
        resources->EarnMoney(c.earn);
        EXPECT_EQ(level->EarnedMoney().Value(), c.total);
        EXPECT_EQ(level->CanLevelUp(), c.canLevelUp) << "earned " << c.total << " of 100";
    }
}

TEST_F(PlayerLevelTest, LastThresholdIsEntryMaxLevelAndNothingIsReachableBeyond) {
    Build();
    // Eight calls lead from level 1 to 9 without any money, as LevelUp does not check the
    // threshold itself.
    for (int i = 1; i < 9; ++i) {
        level->LevelUp();
    }
    ExpectState(9, 0, 1300, 50);
    EXPECT_TRUE(level->IsNextLevelDefined());
    resources->EarnMoney(1300);
    ASSERT_TRUE(level->CanLevelUp());

    level->LevelUp();
    ExpectState(10, 0, Unreachable, 0);
    EXPECT_FALSE(level->IsNextLevelDefined());
    resources->EarnMoney(1e300);
    EXPECT_FALSE(level->CanLevelUp());

    level->LevelUp(); // not clamped: the caller checks CanLevelUp
    ExpectState(11, 0, Unreachable, 0);
}

TEST_F(PlayerLevelTest, ChargingTheBalanceLeavesEarnedMoneyAlone) {
    Build();
    resources->EarnMoney(80);
    // Spending writes the balance directly and bypasses EarnMoney, so progress towards the next
    // level is kept.
    resources->Money().SetValue(resources->Money().Value() - 50);
    EXPECT_EQ(resources->Money().Value(), 30);
    EXPECT_EQ(level->EarnedMoney().Value(), 80);
}

TEST_F(PlayerLevelTest, LoadingASaveUpdatesLevelCountAndNextLevelValuesTogether) {
    Build();
    resources->EarnMoney(70);
    std::vector<double> thresholds;
    // The subscription reports the current 100 first. A single 700 after it shows that loading
    // does not pass through other thresholds on the way.
    const Engine::Subscription watching =
        level->NextLevelMoney().Subscribe([&](const double& value) { thresholds.push_back(value); });

    // At level 5 the next entry is 6: threshold 100 + 4 * 150 = 700 and reward 10 + 4 * 5 = 30.
    // The saved 30 replaces the 70 earned before.
    WritePlayerLevel(game, 5, 30);
    Persistence::PersistenceService::GetInstance()->LoadGame();
    ExpectState(5, 30, 700, 30); // entry 6 of both curves
    EXPECT_EQ(thresholds, (std::vector<double>{100, 700}));

    // And the state goes round a restart as it is.
    resources->EarnMoney(5);
    game.PauseAndRestart();
    Build();
    ExpectState(5, 35, 700, 30);
}

TEST_F(PlayerLevelTest, SavedLevelAtOrAboveTheHighestCannotLevelUp) {
    for (int saved : {10, 14}) {
        SCOPED_TRACE(saved);
        // Ends the previous pass's game before its save is overwritten.
        game.Restart();
        WritePlayerLevel(game, saved, 1e6);
        Build();
        // A saved level of 14 is kept as it is, not lowered to 10.
        ExpectState(saved, 1e6, Unreachable, 0);
        EXPECT_FALSE(level->IsNextLevelDefined());
        EXPECT_FALSE(level->CanLevelUp());
    }
}

} // namespace
} // namespace Larkspur::Economy
