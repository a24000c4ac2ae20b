/*
 * Covers the player's balance: how earnings are rounded, limited and announced, how the balance is
 * shown as text, and how it outlasts a restart. EarnMoney changes the balance and raises
 * MoneyEarned, whereas writing to Money changes the balance alone. Observers of Money receive the
 * current value on subscribing and then each change, which is why the recorded lists begin with
 * the old balance.
 */
#include "game/economy/PlayerResources.h"

#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Larkspur::Economy {
namespace {

using Testing::GameWorld;

class PlayerResourcesTest : public ::testing::Test {
protected:
    // The recording starts before a test earns anything, so each announcement of this session ends
    // up in the list.
    void SetUp() override {
        game.BuildGame();
        resources = PlayerResources::GetInstance();
        earnedSubscription =
            resources->MoneyEarned.Subscribe([this](double amount) { earned.push_back(amount); });
    }

    GameWorld game;
    PlayerResources* resources = nullptr;
    std::vector<double> earned;
    // Declared last and so destroyed first, before the list its callback writes to.
    Engine::Subscription earnedSubscription;
};

TEST_F(PlayerResourcesTest, EarnMoneyAddsTheAmountRoundedDownAndAnnouncesIt) {
    struct Case {
        double amount;
        double added;
        double balance;
    };
    // Rounding goes down, not towards zero: -2.5 takes off 3, so 12 becomes 9. 0.4 adds nothing.
    const std::vector<Case> cases = {{12.9, 12, 12}, {0.4, 0, 12}, {-2.5, -3, 9}, {1000, 1000, 1009}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const std::size_t before = earned.size();
        EXPECT_EQ(resources->EarnMoney(c.amount), c.added);
        EXPECT_EQ(resources->Money().Value(), c.balance);
        ASSERT_EQ(earned.size(), before + 1) << "announced once, also when nothing was added";
        EXPECT_EQ(earned.back(), c.added);
    }
}

TEST_F(PlayerResourcesTest, MoneySaturatesAtTheLargestFiniteAmountAndSurvivesASave) {
    constexpr double Largest = std::numeric_limits<double>::max();
    resources->EarnMoney(1.7e308);
    // The sum would be 3.4e308, beyond what a double can hold, so the balance stops at the largest
    // finite value instead of becoming infinite.
    resources->EarnMoney(1.7e308);
    EXPECT_EQ(resources->Money().Value(), Largest);
    resources->EarnMoney(std::numeric_limits<double>::infinity());
    resources->EarnMoney(std::nan(""));
    EXPECT_EQ(resources->Money().Value(), Largest);
    EXPECT_EQ(earned.back(), 0) << "a NaN amount earns nothing";
    // The announced amounts must stay finite as well, including those for the infinite and NaN
    // earnings.
    for (const double amount : earned) {
        EXPECT_TRUE(std::isfinite(amount));
    }

    game.PauseAndRestart();
    game.BuildGame();
    EXPECT_EQ(PlayerResources::GetInstance()->Money().Value(), Largest) << "the saturated balance was saved";
}

TEST_F(PlayerResourcesTest, ChargingThroughMoneyLowersTheBalanceWithoutAnnouncingEarnings) {
    resources->EarnMoney(500);
    std::vector<double> balances;
    const Engine::Subscription watching =
        resources->Money().Subscribe([&](const double& value) { balances.push_back(value); });
    // Drops the announcement of the 500, so that whatever is left at the end came from the charge.
    earned.clear();

    const double cost = 120;
    ASSERT_LE(cost, resources->Money().Value());
    resources->Money().SetValue(resources->Money().Value() - cost);

    EXPECT_EQ(resources->Money().Value(), 380);
    EXPECT_EQ(balances, (std::vector<double>{500, 380}));
    EXPECT_TRUE(earned.empty());
}

TEST_F(PlayerResourcesTest, FormatsMoneyWithTheDisplayFormat) {
    EXPECT_EQ(resources->DisplayFormat(), "<color=green>$</color>{0}");
    // 12345 is scaled to 12.345 thousand and rounded to two decimals, with the half going up.
    EXPECT_EQ(resources->FormatMoney(12345), "<color=green>$</color>12.35K");
    EXPECT_EQ(resources->FormattedMoney(), "<color=green>$</color>0");

    resources->EarnMoney(1500000);
    EXPECT_EQ(resources->FormattedMoney(), "<color=green>$</color>1.5M");
    EXPECT_EQ(resources->TryGetFormattedMoney(), "<color=green>$</color>1.5M");

    // Doubled braces stand for literal ones, so the outer pairs print as braces around the amount.
    resources->displayFormat = "{{{0}}} coins";
    EXPECT_EQ(resources->TryGetFormattedMoney(), "{1.5M} coins");
}

TEST_F(PlayerResourcesTest, FormatItemsWithAlignmentAndFormatStringAreValid) {
    struct Case {
        const char* format;
        const char* text;
    };
    // The text 12.35K has six characters. A width of 8 adds two spaces, on the left when positive
    // and on the right when negative; a width of 3 cuts nothing off. What follows a colon has no
    // effect, as the amount is already text.
    const std::vector<Case> cases = {
        {"[{0,8}]", "[  12.35K]"},   {"[{0,-8}]", "[12.35K  ]"}, {"{0:N2}", "12.35K"},
        {"[{0,3}]", "[12.35K]"},     {"{0,7:C}!", " 12.35K!"},   {"{ 0 , -7 }|", "12.35K |"},
        {"{00}{0}", "12.35K12.35K"},
    };
    for (const Case& c : cases) {
        resources->displayFormat = c.format;
        EXPECT_EQ(resources->FormatMoney(12345), c.text) << c.format;
    }
}

TEST_F(PlayerResourcesTest, BrokenDisplayFormatFailsFormattingAndThePreviewSaysSo) {
    // The index must be 0, braces must pair up, and a comma must be followed by a whole number.
    // Formatting throws for these, while the preview returns a fixed message instead.
    for (const char* broken : {"{1}", "{0", "$}{0}", "{money}", "{}", "{0,}", "{0,-}", "{0,x}", "{0;8}",
                               "{0,8 9}", "{0:{}", "{-1}"}) {
        SCOPED_TRACE(broken);
        resources->displayFormat = broken;
        EXPECT_THROW(resources->FormatMoney(12345), std::invalid_argument);
        EXPECT_THROW(resources->FormattedMoney(), std::invalid_argument);
        EXPECT_EQ(resources->TryGetFormattedMoney(), "Invalid display format");
    }
}

TEST_F(PlayerResourcesTest, SavedBalanceIsSeenByObserversOfTheNextSession) {
    // Rounded down on earning, so 250 is what gets saved.
    resources->EarnMoney(250.75);
    game.PauseAndRestart();
    game.BuildGame();
    // The rebuilt game has its own instance, so the old pointer must not be used any more.
    resources = PlayerResources::GetInstance();

    std::vector<double> balances;
    const Engine::Subscription watching =
        resources->Money().Subscribe([&](const double& value) { balances.push_back(value); });
    EXPECT_EQ(balances, std::vector<double>{250});

    // Loading the save again brings the saved balance back to every observer.
    resources->EarnMoney(50);
    Persistence::PersistenceService::GetInstance()->LoadGame();
    // The saved 250 on subscribing, 250 + 50 = 300 after earning, then 250 again from the load.
    EXPECT_EQ(balances, (std::vector<double>{250, 300, 250}));
}

} // namespace
} // namespace Larkspur::Economy
