// The autoplayer on the shipped market: it plays only by clicking the interface through the event
// system, so without an interface it changes nothing, and with one it levels up, unlocks, buys and
// collects as a player does.
#include "app/SectionView.h"
#include "app/ShippedSession.h"
#include "engine/core/Subscription.h"
#include "game/camera/RailCameraController.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/OfflineRewardView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace Larkspur::App {
namespace {

using Testing::Session;

double Money() {
    return Economy::PlayerResources::GetInstance()->Money().Value();
}

TEST(AutoplayerTest, WithoutAnInterfaceItChangesNothing) {
    Session session;
    // The market alone: the head-up display and its views taken out.
    session.world->DestroyImmediate(*session.world->FindObject("HUD"));
    session.Play(240);
    EXPECT_EQ(session.timeline.str(), "");
    EXPECT_EQ(
        session.autoplayer->LevelUps() + session.autoplayer->Unlocks() + session.autoplayer->Purchases(), 0);
    EXPECT_EQ(Economy::PlayerLevel::GetInstance()->Level().Value(), 1);
    // Nothing bought, no reward taken: the money is what the desks took.
    EXPECT_GT(Money(), 0);
    EXPECT_DOUBLE_EQ(Money(), Economy::Statistics::GetInstance()->TotalEarnedMoney());
}

TEST(AutoplayerTest, ItPlaysTheFirstTwentyMinutesByClickingAndReachesTheBakery) {
    Session session;
    const CameraControl::RailCameraController* rail = FindRailCamera(*session.world);
    ASSERT_NE(rail, nullptr);
    const float railAtStart = rail->RailPosition();
    session.Play(1200);
    const std::string timeline = session.timeline.str();
    const Autoplayer& player = *session.autoplayer;
    EXPECT_GE(player.LevelUps(), 3) << timeline;
    // One of each kind of click: the level view, an unlock panel over a desk and over a section,
    // the button over a section object, and the desk's and the section's upgrades in the desk's view.
    for (const char* expected :
         {"level 2 (reward", "unlocked cash desk 2 of Greengrocer", "unlocked section Bakery",
          "bought Fruit crates for", "Greengrocer desk 1 earnings level 1 for", "Greengrocer earnings level",
          "took the popup booster"}) {
        EXPECT_TRUE(session.Noted(expected)) << expected << "\n" << timeline;
    }
    // Every noted change took a click of its own at least, and few clicks went astray.
    EXPECT_GE(player.InterfaceClicks(), player.LevelUps() + player.Unlocks() + player.Purchases());
    EXPECT_LE(player.MissedClicks(), player.InterfaceClicks() / 50 + 1);
    // Between decisions no view stays open and the camera stands where the player left it.
    session.Play(1.5f);
    for (Engine::SceneObject* view : UI::UiViewManager::GetInstance()->GetSceneObject().Children()) {
        EXPECT_FALSE(view->ActiveSelf()) << view->Name();
    }
    EXPECT_NEAR(rail->RailPosition(), railAtStart, 0.01f);
}

TEST(AutoplayerTest, AfterARestartItCollectsTheOfflineRewardWithTheViewsButton) {
    Session session;
    session.Play(120);
    session.Restart(3600);
    auto& offline = *Market::OfflineRewards::OfflineRewardsService::GetInstance();
    ASSERT_TRUE(offline.IsEligibleForReward());
    double collected = 0;
    const Engine::Subscription earnings =
        Economy::PlayerResources::GetInstance()->MoneyEarned.Subscribe([&collected, &offline](double amount) {
            if (offline.IsEligibleForReward()) { // paid before the timer is cleared
                collected += amount;
            }
        });
    // The start-up controller shows the view on the first frame; the autoplayer clicks it away.
    session.Play(3);
    const auto* view = UI::UiViewManager::GetInstance()->GetView<UI::Views::OfflineRewardView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(offline.IsEligibleForReward());
    EXPECT_GT(view->Reward(), 0);
    EXPECT_DOUBLE_EQ(collected, std::floor(view->Reward()));
    EXPECT_TRUE(session.Noted("collected the offline reward of")) << session.timeline.str();
}

} // namespace
} // namespace Larkspur::App
