/*
 * Checks the play time and earned money that Statistics counts inside a built game world. Time
 * gets in by stepping frames and money through PlayerResources::EarnMoney, and the tests then read
 * the counters back. The totals pass through the save file into the next run, while session time
 * belongs to one run and is left alone when a save is loaded.
 */
#include "game/economy/Statistics.h"

#include "game/economy/PlayerResources.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Larkspur::Economy {
namespace {

using Testing::GameWorld;

class StatisticsTest : public ::testing::Test {
protected:
    // Fetches both service pointers from the freshly built game, so a test that restarts must call
    // this again before it uses them.
    void Build() {
        game.BuildGame();
        statistics = Statistics::GetInstance();
        resources = PlayerResources::GetInstance();
    }

    GameWorld game;
    Statistics* statistics = nullptr;
    PlayerResources* resources = nullptr;
};

TEST_F(StatisticsTest, PlayTimeCountsScaledFrameTime) {
    struct Case {
        float timeScale;
        float frameSeconds;
        int frames;
        double added;
    };
    // The cases run in one game and add up: 0.25 x 8 at scale 1 gives 2, then 0.5 x 20 at scale 2
    // adds 20. The expected totals are therefore 2, 22, 24 and again 24, because scale 0 stops the
    // count.
    const std::vector<Case> cases = {
        {1, 0.25f, 8, 2},
        {2, 0.5f, 20, 20},
        {0.5f, 1, 4, 2},
        {0, 1, 5, 0},
    };
    Build();
    double total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        game.World().GetTime().SetTimeScale(c.timeScale);
        game.Step(c.frameSeconds, c.frames);
        total += c.added;
        EXPECT_EQ(statistics->SessionTime(), total);
        EXPECT_EQ(statistics->TotalTime(), total);
    }
}

TEST_F(StatisticsTest, EveryEarningCountsAndChargingIsNotSubtracted) {
    Build();
    resources->EarnMoney(120);
    resources->EarnMoney(0);
    EXPECT_EQ(statistics->TotalEarnedMoney(), 120);
    // The charge writes the balance directly and so bypasses EarnMoney, which is why the total
    // stays at 120.
    resources->Money().SetValue(resources->Money().Value() - 100);
    EXPECT_EQ(statistics->TotalEarnedMoney(), 120);
    resources->EarnMoney(30.9);
    EXPECT_EQ(statistics->TotalEarnedMoney(), 150) << "counts what was paid, without the fraction";
}

TEST_F(StatisticsTest, TotalsSurviveARestartAndTheSessionStartsAgain) {
    Build();
    game.Step(0.5f, 16);
    resources->EarnMoney(300);
    game.PauseAndRestart();

    Build();
    EXPECT_EQ(statistics->TotalTime(), 8);
    EXPECT_EQ(statistics->TotalEarnedMoney(), 300);
    EXPECT_EQ(statistics->SessionTime(), 0);
    game.Step(0.5f, 4);
    EXPECT_EQ(statistics->TotalTime(), 10);
    EXPECT_EQ(statistics->SessionTime(), 2);
}

TEST_F(StatisticsTest, LoadingASaveMidRunReplacesTheTotalsAndKeepsTheSession) {
    Build();
    // 20 frames of 0.5 s put 10 s on the session, which the load below must keep while it replaces
    // both totals.
    game.Step(0.5f, 20);
    resources->EarnMoney(50);

    auto record = std::make_shared<Statistics::SaveData>();
    record->TotalPlayTime = 1000;
    record->TotalEarnedMoney = 777;
    Testing::WriteSaveFile(game, Testing::SaveWith(Statistics::StatisticsDataKey, record));
    Persistence::PersistenceService::GetInstance()->LoadGame();

    EXPECT_EQ(statistics->TotalTime(), 1000);
    EXPECT_EQ(statistics->TotalEarnedMoney(), 777);
    EXPECT_EQ(statistics->SessionTime(), 10);
    game.Step(0.5f, 2);
    EXPECT_EQ(statistics->TotalTime(), 1001);
    EXPECT_EQ(statistics->SessionTime(), 11);
    resources->EarnMoney(3);
    EXPECT_EQ(statistics->TotalEarnedMoney(), 780);
}

} // namespace
} // namespace Larkspur::Economy
