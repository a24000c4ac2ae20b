// The booster and reward buttons and views of the shipped game, headless: the real scene, HUD and
// view templates, mouse clicks driven through the input system and the event system, frames of a
// fixed length, and sessions separated by advancing the fake clocks.
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/CashDeskEffects.h"
#include "game/market/offlinerewards/OfflineRewardsService.h"
#include "game/market/products/ProductService.h"
#include "game/support/GameWorld.h"
#include "game/ui/TimeSpanText.h"
#include "game/ui/presenters/UiBoosterButtonPresenter.h"
#include "game/ui/presenters/animations/SlideHidingAnimation.h"
#include "game/ui/views/OfflineRewardView.h"
#include "game/ui/views/ProductRewardCooldownView.h"
#include "game/ui/views/ProductRewardView.h"
#include "game/ui/world/FloatingText.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Larkspur::Economy::PlayerResources;
using Larkspur::Market::OfflineRewards::OfflineRewardsService;
using Larkspur::Market::Products::ProductService;
using Larkspur::UI::FormatMinutesSeconds;
using Larkspur::UI::Presenters::Animations::SlideHidingAnimation;
using namespace Larkspur::UI::Views;

// Plays the shipped game through its HUD and checks what the player sees against the state of the
// services behind it. The fixture builds the game, turns object paths into screen points and sends
// mouse input there, then runs frames so that input, buttons, services and views can react. Most
// waits are counted in frames of this length, so the tests depend on the delays set in the shipped
// content. Services are singletons that belong to the running session, so pointers to them or to
// scene objects must be fetched again after ComeBackAfter.
constexpr float Frame = 1.0f / 60;
constexpr const char* EarningsBoosterId = "PopupBoosterData_3f6c2a81-5d4e-4b7a-9c1f-2e8d7a6b5c40";

TEST(TimeSpanTextTest, MinutesAndSecondsTruncatedWithTheHoursDropped) {
    struct Case {
        float seconds;
        const char* expected;
    };
    // 3700 s is 61 min 40 s, and dropping the full hour leaves 01:40. 59.99 stays at 59 instead of
    // rounding up to a minute, and a negative time shows as zero.
    for (const Case& c : {Case{65, "01:05"}, Case{3700, "01:40"}, Case{4.9f, "00:04"}, Case{0, "00:00"},
                          Case{59.99f, "00:59"}, Case{-3, "00:00"}}) {
        EXPECT_EQ(FormatMinutesSeconds(c.seconds), c.expected) << c.seconds;
    }
}

class RewardViewsTest : public ::testing::Test {
protected:
    RewardViewsTest() { Start(); }

    void Start() {
        game.BuildGame(LARKSPUR_CONTENT_DIR);
        Step(2);
    }
    // Closes the game, stays away for the given time and starts it again.
    void ComeBackAfter(double seconds) {
        // The clocks move while no session is running, so the new session finds the gap between
        // the saved time and its own start. Both clocks advance by the same amount so that they
        // agree on the time away.
        game.PauseAndRestart();
        game.BootClock().Advance(seconds);
        game.WallClock().Advance(seconds);
        Start();
    }
    void Step(int frames = 1) { game.Step(Frame, frames); }
    // The division is truncated and one frame added, so the wait is not cut short by a fraction of
    // a frame. 5.5 s is about 330 frames plus the one added.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame) + 1); }

    Engine::World& World() { return game.World(); }
    // Throws instead of returning null, because the fatal gtest assertions cannot be used in a
    // function that returns a value. The exception fails the test and carries the path.
    Engine::SceneObject& Object(const std::string& path) {
        Engine::SceneObject* object = World().FindObject(path);
        if (!object) {
            throw std::runtime_error("no object " + path);
        }
        return *object;
    }
    // A path that does not exist counts as hidden, just like an inactive object or one below an
    // inactive parent.
    bool Shown(const std::string& path) {
        Engine::SceneObject* object = World().FindObject(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string Label(const std::string& path) {
        return Object(path).GetComponent<Engine::UI::Text>()->GetText();
    }
    glm::vec2 Center(const std::string& path) {
        auto& ui = World().GetSystem<Engine::UI::UiSystem>();
        // The layout is brought up to date first, because objects may have moved or been shown
        // since the last one.
        ui.UpdateLayout();
        // Bounds are in canvas units while the mouse works in screen pixels, hence the scale
        // factor. It is taken from the topmost canvas, so the path should lie on that canvas or on
        // one with the same scale.
        return Object(path).GetComponent<Engine::UI::RectTransform>()->CanvasBounds().Center() *
               ui.CanvasesTopmostFirst().front()->ScaleFactor();
    }
    // Moves, presses and releases in a frame each, so a click takes three frames, which counts in
    // tests that watch single frames. It aims only at a position: whatever lies on top there
    // receives the click.
    void Click(const std::string& path) {
        const glm::vec2 at = Center(path);
        auto& input = World().GetSystem<Engine::InputSystem>();
        input.PostMouseMove(at);
        Step();
        input.PostMouseButton(0, true);
        Step();
        input.PostMouseButton(0, false);
        Step();
    }
    double Money() { return PlayerResources::GetInstance()->Money().Value(); }
    std::string Format(double value) { return PlayerResources::GetInstance()->FormatMoney(value); }

    Larkspur::Testing::GameWorld game;
};

TEST_F(RewardViewsTest, OfflineRewardViewAppearsAtStartOnlyWhenARewardIsDue) {
    EXPECT_FALSE(Shown("HUD/Views/OfflineRewardView")) << "the first start has no reward";
    ComeBackAfter(60); // below the minimum time away
    EXPECT_FALSE(Shown("HUD/Views/OfflineRewardView"));
    ComeBackAfter(3600);
    ASSERT_TRUE(OfflineRewardsService::GetInstance()->IsEligibleForReward());
    ASSERT_TRUE(Shown("HUD/Views/OfflineRewardView"));
}

TEST_F(RewardViewsTest, OfflineRewardIsPaidOncePlainOrFourfold) {
    // Both rounds run in the same test, so the second one also shows that a reward can fall due
    // again after an earlier one was paid.
    for (const bool better : {false, true}) {
        SCOPED_TRACE(better ? "better" : "plain");
        ComeBackAfter(3600);
        ASSERT_TRUE(Shown("HUD/Views/OfflineRewardView"));
        auto* view = Object("HUD/Views/OfflineRewardView").GetComponent<OfflineRewardView>();
        const double reward = view->Reward();
        ASSERT_GT(reward, 0);
        EXPECT_DOUBLE_EQ(reward, OfflineRewardsService::GetInstance()->GetOfflineReward());
        EXPECT_EQ(Label("HUD/Views/OfflineRewardView/Panel/Close/Value"), Format(reward));
        EXPECT_EQ(Label("HUD/Views/OfflineRewardView/Panel/TakeBetterReward/Value"), Format(reward * 4));

        const double before = Money();
        Click(better ? "HUD/Views/OfflineRewardView/Panel/TakeBetterReward"
                     : "HUD/Views/OfflineRewardView/Panel/Close");
        Step(3); // a reward action completes two frames after it was asked for
        EXPECT_FALSE(Shown("HUD/Views/OfflineRewardView"));
        EXPECT_EQ(OfflineRewardsService::GetInstance()->OfflineTime(), 0);
        const double paid = Money() - before;
        // Sales of these few frames may add a little; the reward dominates.
        EXPECT_GE(paid, reward * (better ? 4 : 1));
        // The two accepted ranges do not overlap. For a reward of 100 the plain round takes 100 up
        // to 150 and the better round 400 up to 450, so paying the wrong multiple fails either
        // way.
        EXPECT_LT(paid, reward * (better ? 4 : 1) + reward * 0.5);

        const double after = Money();
        // Object still finds the hidden view, so the click goes to the spot where the button was.
        Click("HUD/Views/OfflineRewardView/Panel/Close"); // the view is gone: nothing more is paid
        EXPECT_LT(Money() - after, reward * 0.5);
    }
}

TEST_F(RewardViewsTest, PopupBoosterButtonWaitsForTheThresholdAndTheFirstActivationIsFree) {
    auto& slide = *Object("HUD/Rewards/Booster Earnings").GetComponent<SlideHidingAnimation>();
    auto& presenter = *Object("HUD/Rewards/Booster Earnings")
                           .GetComponent<Larkspur::UI::Presenters::UiBoosterButtonPresenter>();
    EXPECT_FALSE(slide.IsVisible());
    // The opening frames may already have brought in sales, so the check below the threshold runs
    // only if the total is still under 200.
    if (Larkspur::Economy::Statistics::GetInstance()->TotalEarnedMoney() < 200) {
        StepSeconds(5.5f); // past the first delay, below the threshold
        EXPECT_LT(Larkspur::Economy::Statistics::GetInstance()->TotalEarnedMoney(), 200);
        EXPECT_FALSE(slide.IsVisible());
    }
    // 500 passes the threshold of 200 by itself, whatever was earned before.
    PlayerResources::GetInstance()->EarnMoney(500);
    StepSeconds(5.5f);
    ASSERT_TRUE(slide.IsVisible());
    EXPECT_TRUE(Shown("HUD/Rewards/Booster Earnings/Free"));
    EXPECT_FALSE(Shown("HUD/Rewards/Booster Earnings/Watch"));

    Click("HUD/Rewards/Booster Earnings");
    // This plain pointer into the service's list is read until the end of the test, which works
    // because the game is not restarted in between.
    const Larkspur::Economy::Boosters::Booster* booster = nullptr;
    for (const auto& candidate : Larkspur::Economy::Boosters::BoosterService::GetInstance()->Boosters()) {
        if (candidate->Id == EarningsBoosterId) {
            booster = candidate.get();
        }
    }
    ASSERT_NE(booster, nullptr);
    EXPECT_TRUE(booster->Active());
    EXPECT_FALSE(slide.IsVisible()) << "a running booster hides its button";
    StepSeconds(1);
    // The presenter's state time stays at zero while the booster runs, so the wait for the next
    // offer starts only after it has ended.
    EXPECT_EQ(presenter.StateTime(), 0);
    EXPECT_TRUE(Object("HUD/Rewards/Active Earnings").GetComponent<SlideHidingAnimation>()->IsVisible());
    EXPECT_EQ(Label("HUD/Rewards/Active Earnings/Remaining"), FormatMinutesSeconds(booster->RemainingTime));

    StepSeconds(61); // the booster ends; the button waits the refresh delay and shows the other face
    EXPECT_FALSE(booster->Active());
    EXPECT_FALSE(Object("HUD/Rewards/Active Earnings").GetComponent<SlideHidingAnimation>()->IsVisible());
    // The free activation is used up by now, so the button returns with its Watch face.
    StepSeconds(121);
    ASSERT_TRUE(slide.IsVisible());
    EXPECT_FALSE(Shown("HUD/Rewards/Booster Earnings/Free"));
    EXPECT_TRUE(Shown("HUD/Rewards/Booster Earnings/Watch"));
}

// Follows the same offers as the mouse test, but by key. The button's click count is compared
// along with the booster, which shows that the key goes through the button and does not start the
// booster directly.
TEST_F(RewardViewsTest, SpaceTakesTheOfferedBoosterByPressingItsButton) {
    auto& slide = *Object("HUD/Rewards/Booster Earnings").GetComponent<SlideHidingAnimation>();
    auto& button = *Object("HUD/Rewards/Booster Earnings").GetComponent<Engine::UI::Button>();
    auto space = [this] {
        World().GetSystem<Engine::InputSystem>().PostKeyDown(Engine::Key::Space);
        Step();
    };
    auto earningsActive = [] {
        for (const auto& candidate : Larkspur::Economy::Boosters::BoosterService::GetInstance()->Boosters()) {
            if (candidate->Id == EarningsBoosterId) {
                return candidate->Active();
            }
        }
        return false;
    };
    const int clicks = button.ClickCount();

    space(); // nothing is offered
    EXPECT_FALSE(earningsActive());
    PlayerResources::GetInstance()->EarnMoney(500);
    // The wait is tight on purpose: it must end after the delay has passed but before the slide is
    // over. A change to either duration in the content means choosing this number again.
    StepSeconds(5.0f + 0.1f); // the button starts to slide in, not yet interactable
    ASSERT_TRUE(slide.IsVisible());
    space();
    EXPECT_FALSE(earningsActive()) << "a button still sliding in takes no key, as it takes no click";
    StepSeconds(1);

    space(); // the first activation is free and immediate
    EXPECT_EQ(button.ClickCount(), clicks + 1);
    EXPECT_TRUE(earningsActive());
    space(); // nothing is offered while the booster runs: its button slides out
    EXPECT_FALSE(slide.IsVisible());
    EXPECT_EQ(button.ClickCount(), clicks + 1);

    StepSeconds(61 + 121); // the booster ended; the next offer goes through a reward action
    ASSERT_TRUE(slide.IsVisible());
    ASSERT_TRUE(Shown("HUD/Rewards/Booster Earnings/Watch"));
    // The press is accepted at once, but this offer needs a reward action, so the booster starts
    // only within the frames that follow.
    space();
    EXPECT_FALSE(earningsActive());
    Step(3);
    EXPECT_TRUE(earningsActive());
    EXPECT_EQ(button.ClickCount(), clicks + 2);
}

TEST_F(RewardViewsTest, ProductRewardThenCooldownViewThatTurnsIntoTheRewardView) {
    ProductService& products = *ProductService::GetInstance();
    ASSERT_TRUE(products.CanUnlockAnyProduct().Value());
    StepSeconds(0.6f);
    ASSERT_TRUE(Object("HUD/Rewards/Product").GetComponent<SlideHidingAnimation>()->IsVisible());
    EXPECT_FALSE(Shown("HUD/Rewards/Product/Cooldown"));

    Click("HUD/Rewards/Product");
    ASSERT_TRUE(Shown("HUD/Views/ProductRewardView"));
    auto& rewardView = *Object("HUD/Views/ProductRewardView").GetComponent<ProductRewardView>();
    ASSERT_NE(rewardView.SelectedProduct(), nullptr);
    // Kept for the end of the test, where the view must have picked a different product.
    const auto* offered = rewardView.SelectedProduct();
    EXPECT_FALSE(offered->Unlocked());
    EXPECT_EQ(Label("HUD/Views/ProductRewardView/Panel/Name"), offered->Name());
    Click("HUD/Views/ProductRewardView/Panel/Confirm");
    EXPECT_TRUE(offered->Unlocked());
    EXPECT_FALSE(Shown("HUD/Views/ProductRewardView"));
    EXPECT_GT(products.RemainingUnlockCooldown(), 0);
    EXPECT_TRUE(Shown("HUD/Rewards/Product/Cooldown"));

    Click("HUD/Rewards/Product"); // during the cooldown
    Step();
    ASSERT_TRUE(Shown("HUD/Views/ProductRewardCooldownView"));
    EXPECT_FALSE(Shown("HUD/Views/ProductRewardView"));
    EXPECT_EQ(Label("HUD/Views/ProductRewardCooldownView/Panel/Cooldown"),
              FormatMinutesSeconds(products.RemainingUnlockCooldown()));
    EXPECT_TRUE(Shown("HUD/Views/ProductRewardCooldownView/Panel/WatchToReduceTime"));
    EXPECT_FALSE(Shown("HUD/Views/ProductRewardCooldownView/Panel/WatchToUnlock"));

    Click("HUD/Views/ProductRewardCooldownView/Panel/WatchAd");
    Step(3);
    // Once less than one reduction is left, the next reward action would end the cooldown, so the
    // button changes from reducing the time to unlocking. If a reduction were 100 s and 150 s
    // remained, one action would leave 50 s and switch the label.
    EXPECT_LT(products.RemainingUnlockCooldown(), products.UnlockCooldownReductionPerAd());
    EXPECT_FALSE(Shown("HUD/Views/ProductRewardCooldownView/Panel/WatchToReduceTime"));
    EXPECT_TRUE(Shown("HUD/Views/ProductRewardCooldownView/Panel/WatchToUnlock"));

    // The cooldown runs out while the view is open: the reward view takes its place unclicked.
    const int rest = static_cast<int>(products.RemainingUnlockCooldown());
    game.Step(1.0f, rest);
    EXPECT_TRUE(Shown("HUD/Views/ProductRewardCooldownView"));
    game.Step(1.0f, 2);
    EXPECT_FALSE(Shown("HUD/Views/ProductRewardCooldownView"));
    ASSERT_TRUE(Shown("HUD/Views/ProductRewardView"));
    EXPECT_NE(rewardView.SelectedProduct(), offered);
}

TEST_F(RewardViewsTest, ARewardActionEndingTheCooldownSwitchesToTheRewardViewOnTheNextFrame) {
    ProductService& products = *ProductService::GetInstance();
    StepSeconds(0.6f);
    Click("HUD/Rewards/Product");
    Click("HUD/Views/ProductRewardView/Panel/Confirm");
    Click("HUD/Rewards/Product");
    Step();
    ASSERT_TRUE(Shown("HUD/Views/ProductRewardCooldownView"));
    Click("HUD/Views/ProductRewardCooldownView/Panel/WatchAd");
    Step(3);
    // The first action must leave some time over, or the second would have no cooldown to end.
    ASSERT_GT(products.RemainingUnlockCooldown(), 0);
    Click("HUD/Views/ProductRewardCooldownView/Panel/WatchAd");
    // A single frame here, not the three used elsewhere, since the test has to catch the state in
    // which the cooldown is over but its view is still open.
    Step(); // the completion runs at the end of the frame after the request
    EXPECT_LE(products.RemainingUnlockCooldown(), 0);
    EXPECT_TRUE(Shown("HUD/Views/ProductRewardCooldownView"));
    Step();
    EXPECT_FALSE(Shown("HUD/Views/ProductRewardCooldownView"));
    EXPECT_TRUE(Shown("HUD/Views/ProductRewardView"));
}

// Listens to each desk's finished services and compares the amount with the text raised for it. A
// failed comparison is only counted, and the totals are checked after the run.
TEST_F(RewardViewsTest, EverySaleRaisesAFloatingTextWithTheEarnedAmountFromAPool) {
    using Larkspur::Market::CashDesks::CashDesk;
    using Larkspur::Market::CashDesks::CashDeskEffects;
    std::vector<Engine::Subscription> watches;
    int sales = 0;
    int mismatches = 0;
    const std::vector<CashDeskEffects*> effects = World().FindObjectsOfType<CashDeskEffects>();
    ASSERT_FALSE(effects.empty());
    for (CashDeskEffects* e : effects) {
        // The text is inspected inside the event, so it must already be active and running when
        // this handler is called. The effect pointer is captured by value because the loop
        // variable changes, while the counters are shared by reference.
        watches.push_back(e->desk.Get()->ServiceFinished.Subscribe([&, e](CashDesk&, double amount) {
            ++sales;
            const auto* text = e->LastFloatingText();
            if (text == nullptr || !text->GetSceneObject().ActiveInHierarchy() || !text->Running() ||
                text->Text() != Format(amount)) {
                ++mismatches;
            }
        }));
    }
    StepSeconds(40);
    ASSERT_GT(sales, 3);
    EXPECT_EQ(mismatches, 0);
    std::size_t built = 0;
    for (CashDeskEffects* e : effects) {
        built += e->FloatingTextCount();
    }
    // One text per sale would make the two numbers equal, so 10 sales must get by with 9 texts or
    // fewer.
    EXPECT_LT(built, static_cast<std::size_t>(sales)) << "finished texts are reused";
    for (auto& watch : watches) {
        // The handlers refer to the local counters, so they are released before those go out of
        // scope.
        watch.Dispose();
    }
}

} // namespace
