/*
 * Checks what time away from the game earns, first through the calculator alone and then through
 * the service that measures the time. The service tests play a whole restart: one run is closed,
 * both clocks move on, and a second run starts with one section that earns one unit per second
 * away. Neither the calculator nor the service is handed a section, so the sections must be set up
 * in the world before a reward is asked for.
 */
#include "game/market/MarketSectionService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;
using namespace Larkspur::Market;
using namespace Larkspur::Market::Testing;
using Larkspur::Market::OfflineRewards::MarketOfflineRewardCalculator;
using Larkspur::Market::OfflineRewards::OfflineRewardsService;
using Larkspur::Market::OfflineRewards::OfflineRewardsSettings;
using Larkspur::Testing::GameWorld;

// Section data whose three upgrades have the given constant values.
std::shared_ptr<MarketSectionData> SectionWithValues(std::string id, double price, double e, double s,
                                                     double n, bool unlocked = true) {
    auto data = MakeSectionData(std::move(id), price, e, unlocked);
    data->speedUpgrade.upgradeData = ConstantUpgrade(data->id + "-speed", s);
    data->customerCountUpgrade.upgradeData = ConstantUpgrade(data->id + "-count", n);
    return data;
}

// Runs the formula with default settings: the sum over unlocked desks of (price multiplier + desk
// earnings) * desk speed, divided by 10, then times the section's three upgrade values, the
// seconds and the reward multiplier of 0.1.
class OfflineRewardCalculatorTest : public ::testing::Test {
protected:
    OfflineRewardCalculatorTest() { game.BuildGame(); }
    double Reward(float seconds) {
        auto settings = std::make_shared<OfflineRewardsSettings>();
        return MarketOfflineRewardCalculator(settings).GetOfflineReward(seconds);
    }
    TestMarketSection& Section(std::shared_ptr<MarketSectionData> data, int desks,
                               bool desksUnlocked = true) {
        TestMarketSection& section = AddSection(game.World(), data->id);
        for (int i = 0; i < desks; ++i) {
            data->cashDesks.push_back(
                MakeDeskData(data->id + "-desk" + std::to_string(i), 2, 1.5, 3, desksUnlocked));
            AddDesk(game.World(), section, {static_cast<float>(i) * 3, 0, 0});
        }
        section.Setup(data);
        return section;
    }
    GameWorld game;
};

TEST_F(OfflineRewardCalculatorTest, PaysForTheBestUnlockedSection) {
    // P = 1; two unlocked desks of earnings 2 and speed 1.5; E = 1, S = 1, N = 2.
    Section(SectionWithValues("MarketSectionData_first", 1, 1, 1, 2), 2);
    // Each desk gives (1 + 2) * 1.5 = 4.5, so the reward is 9 / 10 * 2 * 3600 * 0.1 = 648. The
    // widened float adds about 0.00001, which the tolerance allows.
    EXPECT_NEAR(Reward(3600), 648, 1e-4) << "the authored multiplier is a float: 0.1 widens to 0.100000001";
}

TEST_F(OfflineRewardCalculatorTest, HighestPriceMultiplierWinsAndLockedOnesDoNotCount) {
    // This section alone would pay 18 for 100 s, more than the 7.5 expected below, so the test
    // shows that the choice goes by price multiplier and not by the size of the reward.
    Section(SectionWithValues("MarketSectionData_cheap", 1, 1, 1, 2), 2);
    Section(SectionWithValues("MarketSectionData_dear", 3, 1, 1, 1), 1);
    Section(SectionWithValues("MarketSectionData_locked", 50, 9, 9, 9, /*unlocked=*/false), 1);
    // Best is "dear": one desk, (3 + 2) * 1.5 = 7.5; 0.75 * 1 * 100 s * 0.1.
    EXPECT_NEAR(Reward(100), 7.5, 1e-6);
}

TEST_F(OfflineRewardCalculatorTest, LockedDesksAndNoSectionEarnNothing) {
    EXPECT_EQ(Reward(3600), 0) << "no unlocked section";
    Section(SectionWithValues("MarketSectionData_closed", 1, 1, 1, 1), 2, /*desksUnlocked=*/false);
    EXPECT_EQ(Reward(3600), 0);
}

// The service over one section that earns 1 per second away at reward multiplier 1:
// (1 + 9) * 1 / 10 * (1 * 1 * 1) * t * multiplier.
OfflineRewardsService& StartService(GameWorld& game, float pendingFromLastRun, double awaySeconds,
                                    float minimum = 120, float multiplier = 1) {
    game.BuildGame();
    // The pending time is planted as the record of the previous run. It has to be set before
    // PauseAndRestart, so that the second run finds it.
    if (pendingFromLastRun > 0) {
        auto record = std::make_shared<OfflineRewardsService::Data>();
        record->AccumulatedOfflineTime = pendingFromLastRun;
        Persistence::PersistenceService::GetInstance()->SetData(OfflineRewardsService::PersistenceKey,
                                                                record);
    }
    game.PauseAndRestart();
    game.BootClock().Advance(awaySeconds);
    game.WallClock().Advance(awaySeconds);
    game.BuildGame();
    auto data = SectionWithValues("MarketSectionData_only", 1, 1, 1, 1);
    TestMarketSection& section = AddSection(game.World(), "Only");
    data->cashDesks.push_back(MakeDeskData("CashDeskData_only", 9, 1));
    AddDesk(game.World(), section, {0, 0, 0});
    section.Setup(data);
    Engine::SceneObject& object = game.World().CreateObject("[OfflineRewardsService]");
    // The object stays inactive until its settings are assigned, so that the service does not
    // start without them.
    object.SetActive(false);
    auto& service = object.AddComponent<OfflineRewardsService>();
    service.settings = std::make_shared<OfflineRewardsSettings>();
    service.settings->minimumOfflineTime = minimum;
    service.settings->rewardMultiplier = multiplier;
    object.SetActive(true);
    return service;
}

TEST(OfflineRewardsServiceTest, TimeAwayBetweenMinimumAndCap) {
    struct Case {
        const char* what;
        float pending;
        double away;
        float expected;
    };
    // The minimum of 120 applies to the sum: 50 and 80 are each below it, yet together they count
    // as 130. An absence below the minimum reads as 0, not as 100, and 36000 s is cut to 7200.
    const std::vector<Case> cases = {
        {"below the minimum", 0, 100, 0},
        {"ten hours are capped", 0, 36000, 7200},
        {"pending and new absence add up", 50, 80, 130},
        {"just the minimum", 0, 120, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld game;
        const auto& service = StartService(game, c.pending, c.away);
        EXPECT_FLOAT_EQ(service.OfflineTime(), c.expected);
        EXPECT_EQ(service.IsEligibleForReward(), c.expected > 0);
        EXPECT_DOUBLE_EQ(service.GetOfflineReward(), c.expected);
    }
}

TEST(OfflineRewardsServiceTest, EligibilityNeedsAWholeUnitAndRewardsSwitchedOn) {
    struct Case {
        const char* what;
        float minimum;
        float multiplier;
        bool eligible;
    };
    // 0.0625 is an exact binary fraction, so 16 * 0.0625 is exactly 1 and the second case sits on
    // the boundary without rounding. The last case would be worth 16 units if its minimum did not
    // switch rewards off.
    const std::vector<Case> cases = {
        // 16 s away at the minimum of 16 s: the reward is 16 times the multiplier.
        {"0.99 floors to 0", 16, 0.061875f, false},
        {"1.0 is due", 16, 0.0625f, true},
        {"a minimum of 0 switches rewards off", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld game;
        const auto& service = StartService(game, 0, 16, c.minimum, c.multiplier);
        EXPECT_EQ(service.IsEligibleForReward(), c.eligible) << service.GetOfflineReward();
    }
}

TEST(OfflineRewardsServiceTest, APauseExtendsOnlyAPendingReward) {
    // An absence of 300 s leaves a reward pending, while 10 s is below the minimum of 120. The
    // pause of 600 s is added to the first, giving 900, but the second stays at 0 although the
    // pause alone exceeds the minimum.
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "reward pending" : "nothing pending");
        GameWorld game;
        auto& service = StartService(game, 0, pending ? 300 : 10);
        int raised = 0;
        auto subscription = service.OfflineRewardUnlockedAfterPause.Subscribe([&] { ++raised; });
        game.Step(1.0f / 60);
        // Each posted event is delivered before the next step, so that the 600 s fall between the
        // pause and the resume.
        game.World().PostApplicationPause(true);
        game.World().DeliverPlatformEvents();
        game.World().AdvanceRealtime(600);
        game.World().PostApplicationPause(false);
        game.World().DeliverPlatformEvents();
        EXPECT_EQ(raised, pending ? 1 : 0);
        EXPECT_NEAR(service.OfflineTime(), pending ? 900 : 0, 0.1);
        service.ClearOfflineRewardTimer();
        EXPECT_FALSE(service.IsEligibleForReward());
    }
}

} // namespace
