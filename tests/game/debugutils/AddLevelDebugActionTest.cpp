/*
 * Raises the player's level through the debug action and watches the level, the balance and the
 * earned money, to show that it levels up step by step and pays nothing.
 */
#include "game/debugutils/AddLevelDebugAction.h"

#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace Larkspur::DebugUtils {
namespace {

using Economy::PlayerLevel;
using Economy::PlayerResources;
using Testing::GameWorld;

TEST(AddLevelDebugActionTest, RaisesTheLevelTheGivenNumberOfTimesWithoutPaying) {
    GameWorld game;
    game.BuildGame();
    auto* action = game.World().FindObject("Debug")->GetComponent<AddLevelDebugAction>();
    ASSERT_NE(action, nullptr);
    auto* level = PlayerLevel::GetInstance();
    auto* resources = PlayerResources::GetInstance();
    resources->EarnMoney(40);
    std::vector<int> levels;
    // Subscribing reports the current level at once, which is the leading 1 in the list below.
    const Engine::Subscription watching =
        level->Level().Subscribe([&](const int& l) { levels.push_back(l); });

    struct Case {
        int amount;
        int level;
    };
    // The level carries over between cases: 1 + 3 = 4, zero and negative amounts change nothing,
    // then 4 + 1 = 5.
    for (const Case& c : std::vector<Case>{{3, 4}, {0, 4}, {-2, 4}, {1, 5}}) {
        action->AddLevel(c.amount);
        EXPECT_EQ(level->Level().Value(), c.level) << "after AddLevel(" << c.amount << ")";
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5})) << "one level at a time";
    EXPECT_EQ(resources->Money().Value(), 40) << "no rewards paid";
    // The 40 earned earlier is gone because levelling up restarts this count.
    EXPECT_EQ(level->EarnedMoney().Value(), 0);
}

} // namespace
} // namespace Larkspur::DebugUtils
