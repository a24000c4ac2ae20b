/*
 * Checks the debug action that adds money in doubling amounts, along with its plain variant that
 * adds a given sum. The action pays into the shared PlayerResources, and its label callback is
 * recorded so that amounts, balance and text can be compared after each call.
 */
#include "game/debugutils/AddMoneyDebugAction.h"

#include "game/economy/PlayerResources.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Larkspur::DebugUtils {
namespace {

using Economy::PlayerResources;
using Testing::GameWorld;

std::string Dollars(const char* amount) {
    return std::string("<color=green>$</color>") + amount;
}

class AddMoneyDebugActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.BuildGame();
        action = game.World().FindObject("Debug")->GetComponent<AddMoneyDebugAction>();
        ASSERT_NE(action, nullptr);
        // Bound before any frame is stepped, so the label written on the first frame is recorded
        // too.
        action->multipliedValueText = [this](const std::string& text) { labels.push_back(text); };
    }

    double Balance() const { return PlayerResources::GetInstance()->Money().Value(); }

    GameWorld game;
    AddMoneyDebugAction* action = nullptr;
    std::vector<std::string> labels;
};

TEST_F(AddMoneyDebugActionTest, MultipliedValueDoublesAndTheLabelShowsTheNextAmount) {
    EXPECT_TRUE(labels.empty());
    game.Step(1.0f / 60.0f);
    EXPECT_EQ(labels, std::vector<std::string>{Dollars("100")}) << "the first frame shows the first amount";

    struct Case {
        double added;
        double balance;
        const char* label;
    };
    // The label runs one step ahead of the payment: adding 200 brings the balance to 100 + 200 =
    // 300 and shows 400.
    const std::vector<Case> cases = {
        {100, 100, "200"}, {200, 300, "400"}, {400, 700, "800"}, {800, 1500, "1600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        action->AddMultipliedValue();
        EXPECT_EQ(action->Value(), c.added);
        EXPECT_EQ(Balance(), c.balance);
        EXPECT_EQ(labels.back(), Dollars(c.label));
    }
    // One label from the first frame and one from each of the four calls.
    EXPECT_EQ(labels.size(), 5u);
}

TEST_F(AddMoneyDebugActionTest, NewComponentStartsAgainFromTheBase) {
    game.Step(1.0f / 60.0f);
    action->AddMultipliedValue();
    action->AddMultipliedValue();
    ASSERT_EQ(Balance(), 300);

    // The doubling belongs to the component, the balance to the player: the new one pays 100, not
    // 400, and 300 becomes 400.
    auto& fresh = game.World().CreateObject("Another Debug").AddComponent<AddMoneyDebugAction>();
    fresh.AddMultipliedValue(); // no label bound
    EXPECT_EQ(fresh.Value(), 100);
    EXPECT_EQ(Balance(), 400);
}

TEST_F(AddMoneyDebugActionTest, AddMoneyPaysThroughEarnMoney) {
    std::vector<double> earned;
    // Setting the balance directly announces nothing, so this event tells the two ways of paying
    // apart.
    const Engine::Subscription subscription = PlayerResources::GetInstance()->MoneyEarned.Subscribe(
        [&](double amount) { earned.push_back(amount); });
    action->AddMoney(250);
    EXPECT_EQ(Balance(), 250);
    EXPECT_EQ(earned, std::vector<double>{250});
}

} // namespace
} // namespace Larkspur::DebugUtils
