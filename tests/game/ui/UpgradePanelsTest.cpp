/*
 * Tests the upgrade presenters and the two upgrade views by buying through them: a tap raises an
 * upgrade's level, the money falls, and labels and buttons follow. The presenters get their
 * upgrade from assigned data, from the section the observer looks at, or from the desk they hang
 * below. The desk view is shown for one desk at a time and rounds the values it displays. Money
 * and player level are singletons, so amounts carry on from one step of a test to the next, and
 * the expected balances are running totals.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "game/economy/Formatters.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/foundation/GlobalParameters.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/market/triggers/SectionTrigger.h"
#include "game/ui/UiGameFixture.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/elements/DragAwareButton.h"
#include "game/ui/presenters/MarketSectionUpgradePresenter.h"
#include "game/ui/presenters/ShowCashDeskUpgradesButtonPresenter.h"
#include "game/ui/presenters/UpgradePresenter.h"
#include "game/ui/views/UpgradeCashDeskView.h"
#include "game/ui/views/UpgradeLevelView.h"
#include "game/upgrades/UpgradeService.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Larkspur::UI {
namespace {

using Economy::PlayerLevel;
using Economy::PlayerResources;
using Elements::DragAwareButton;
using Market::CashDesks::CashDesk;
using Market::Testing::AddDesk;
using Market::Testing::AddSection;
using Market::Testing::ConstantUpgrade;
using Market::Testing::MakeDeskData;
using Market::Testing::MakeSectionData;
using Market::Testing::TestMarketSection;
using Presenters::MarketSectionUpgradePresenter;
using Presenters::ShowCashDeskUpgradesButtonPresenter;
using Presenters::UpgradePresenter;
using Testing::UiGameFixture;
using Views::UpgradeCashDeskView;
using Views::UpgradeLevelView;

// Builds expected texts with the game's own number formatter, so the tests compare values and do
// not depend on how a number is written.
std::string Formatted(double value) {
    return Economy::Formatters::NumberFormatter().FormatValue(value);
}

// Offers a wired upgrade presenter and a section with three desks. The presenter suits tests
// without a desk, and the desks serve the tests of the desk button and desk view.
class UpgradePanelsTest : public UiGameFixture {
protected:
    PlayerResources& Resources() { return *PlayerResources::GetInstance(); }
    double Money() { return Resources().Money().Value(); }

    // A presenter with all four labels and a buy button centred at (540, 1400).
    template <class TPresenter> TPresenter& MakePresenter() {
        auto& button = MakeButton<DragAwareButton>("Buy", {540, 1400});
        Engine::SceneObject& object = World().CreateObject("Presenter", canvasObject);
        // The presenter is returned on an inactive object. The caller sets the upgrade data or
        // type first and then activates it, so that the first frame sees the finished settings.
        object.SetActive(false);
        auto& presenter = object.AddComponent<TPresenter>();
        presenter.upgradeValueText = &MakeLabel("Value");
        presenter.upgradeCostText = &MakeLabel("Cost");
        presenter.upgradeLevelText = &MakeLabel("Level");
        presenter.upgradeMaxLevelText = &MakeLabel("MaxLevel");
        presenter.upgradeButton = &button;
        return presenter;
    }
    // Returns value, cost, level and maximum level in that order, which the expected vectors in
    // the tests must keep.
    static std::vector<std::string> Labels(const Presenters::UpgradePresenterBase& presenter) {
        return {presenter.upgradeValueText->GetText(), presenter.upgradeCostText->GetText(),
                presenter.upgradeLevelText->GetText(), presenter.upgradeMaxLevelText->GetText()};
    }

    // A section with three desks: required levels 3, 1 and 1 in the section's order.
    TestMarketSection& MakeBakery() {
        TestMarketSection& section = AddSection(World(), "Bakery");
        auto data = MakeSectionData("MarketSectionData_bakery");
        for (int i = 0; i < 3; ++i) {
            // The desk and its data are appended in the same round, so desks[i] and the i-th entry
            // of cashDesks belong together when Setup runs.
            desks.push_back(&AddDesk(World(), section, {static_cast<float>(i) * 4, 0, 0}));
            auto deskData = MakeDeskData("CashDeskData_bakery-" + std::to_string(i), 3, 1.12);
            // The first desk needs the highest level, so the order by required level differs from
            // the section's order. The cashier numbers in the desk button test rest on this.
            deskData->unlockSettings.requiredLevel = i == 0 ? 3 : 1;
            data->cashDesks.push_back(deskData);
        }
        section.Setup(data);
        return section;
    }

    // Filled by MakeBakery in the section's order and empty before it. These are plain pointers to
    // components in the world, valid while the section exists. A second call would append three
    // more desks behind the first.
    std::vector<CashDesk*> desks;
};

TEST_F(UpgradePanelsTest, BuyingThroughThePresentersButtonRaisesTheLevelThenSpendsTheMoney) {
    auto& presenter = MakePresenter<UpgradePresenter>();
    presenter.upgradeData = ConstantUpgrade("UpgradeData_shelves", 5, 2); // costs 10, 20
    presenter.GetSceneObject().SetActive(true);
    Step();
    ASSERT_NE(presenter.Upgrade(), nullptr);
    Upgrades::IUpgrade& upgrade = *presenter.Upgrade();
    // The labels show the value 5, the first cost 10, level 0 and the maximum level 2.
    EXPECT_EQ(Labels(presenter), (std::vector<std::string>{Formatted(5), Formatted(10), "0", "2"}));

    Tap({540, 1400}); // nothing to spend
    EXPECT_EQ(upgrade.Level().Value(), 0);
    EXPECT_FALSE(presenter.upgradeButton->Interactable());

    Resources().EarnMoney(25);
    EXPECT_TRUE(presenter.upgradeButton->Interactable());
    // The subscription reports the current level at once, which records the first 25. The purchase
    // records the second 25: the listener still sees the full sum although the balance ends at 15,
    // so the level changes before the money is taken.
    std::vector<double> moneyAtLevelChange;
    auto watch = upgrade.Level().Subscribe([&](const int&) { moneyAtLevelChange.push_back(Money()); });
    Tap({540, 1400});
    EXPECT_EQ(upgrade.Level().Value(), 1);
    EXPECT_DOUBLE_EQ(Money(), 15);
    EXPECT_EQ(moneyAtLevelChange, (std::vector<double>{25, 25})); // the level rose first
    EXPECT_EQ(Labels(presenter), (std::vector<std::string>{Formatted(5), Formatted(20), "1", "2"}));
    EXPECT_FALSE(presenter.upgradeButton->Interactable()); // 20 > 15

    // 15 + 5 is exactly the 20 that the second level costs, so a price equal to the balance must
    // be accepted and leave 0.
    Resources().EarnMoney(5);
    Tap({540, 1400}); // the last level
    EXPECT_EQ(upgrade.Level().Value(), 2);
    EXPECT_DOUBLE_EQ(Money(), 0);
    // At the maximum level money no longer matters: with 1000 in hand the button stays off, and a
    // tap changes neither level nor balance.
    Resources().EarnMoney(1000);
    EXPECT_FALSE(presenter.upgradeButton->Interactable());
    Tap({540, 1400});
    EXPECT_EQ(upgrade.Level().Value(), 2);
    EXPECT_DOUBLE_EQ(Money(), 1000);
}

TEST_F(UpgradePanelsTest, APlainPresenterBindsOnItsFirstFrameOnlyWhenAskedTo) {
    struct Case {
        const char* name;
        bool autoAssign;
        bool withData;
        bool bound;
        bool enabled;
    };
    // The three cases part binding from being enabled. Without auto-assignment the presenter stays
    // enabled but unbound, ready for an upgrade to be set later; with auto-assignment but no data
    // it switches itself off.
    for (const Case& c : {Case{"auto-assigned", true, true, true, true},
                          Case{"waiting for SetUpgrade", false, true, false, true},
                          Case{"without data", true, false, false, false}}) {
        SCOPED_TRACE(c.name);
        auto& presenter = MakePresenter<UpgradePresenter>();
        presenter.autoAssign = c.autoAssign;
        if (c.withData) {
            presenter.upgradeData = ConstantUpgrade("UpgradeData_shelves", 5, 2);
        }
        // A marker text. If it is still there after the frame, the presenter did not write to its
        // labels; a bound one replaces it with the cost of 10.
        presenter.upgradeCostText->SetText("authored");
        presenter.GetSceneObject().SetActive(true);
        Step();
        EXPECT_EQ(presenter.Upgrade() != nullptr, c.bound);
        EXPECT_EQ(presenter.Enabled(), c.enabled);
        EXPECT_EQ(presenter.upgradeCostText->GetText(), c.bound ? Formatted(10) : "authored");
        // The buy button is a separate object on the canvas and does not go with the presenter. It
        // is removed by its path, so that the next round's button of the same name stands alone at
        // that point.
        World().DestroyImmediate(presenter.GetSceneObject());
        World().DestroyImmediate(*World().FindObject("UI/Buy"));
    }
}

TEST_F(UpgradePanelsTest, ASectionPresenterSellsNothingInALockedSectionAndKeepsItsQuestionMarks) {
    TestMarketSection& section = AddSection(World(), "Electronics");
    section.Setup(MakeSectionData("MarketSectionData_electronics", 1, 1, false));
    Engine::SceneObject& observerObject = World().CreateObject("Observer");
    // The observer is built inactive so that its initial section is set before it starts. The
    // presenter takes its section from the observer, not from its own place in the hierarchy.
    observerObject.SetActive(false);
    observerObject.AddComponent<Market::Triggers::PlayerSectionObserver>().initialSection = &section;
    observerObject.SetActive(true);

    auto& presenter = MakePresenter<MarketSectionUpgradePresenter>();
    presenter.upgradeType = Market::SectionUpgradeType::Speed;
    presenter.maxLevelTerm = "ui.upgrade.max-level";
    presenter.GetSceneObject().SetActive(true);
    // 1000 covers all three levels, so the disabled button below can only be due to the locked
    // section and not to a lack of money.
    Resources().EarnMoney(1000);
    Step();
    ASSERT_EQ(presenter.CurrentSection(), &section);
    EXPECT_EQ(presenter.Upgrade(), &section.Upgrades().SpeedUpgrade());
    EXPECT_EQ(presenter.upgradeCostText->GetText(), "???");
    EXPECT_FALSE(presenter.upgradeButton->Interactable());
    Tap({540, 1400});
    EXPECT_EQ(presenter.Upgrade()->Level().Value(), 0);

    // The button reacts to the unlock without a frame in between, while the cost label keeps its
    // question marks until something rewrites it.
    section.Unlock();
    EXPECT_TRUE(presenter.upgradeButton->Interactable());
    EXPECT_EQ(presenter.upgradeCostText->GetText(), "???"); // only the button follows the unlock
    // Three purchases cost 10 + 20 + 30 = 60 and reach the last level. The cost then reads MAX and
    // the button goes off although 940 are left.
    for (int level = 1; level <= 3; ++level) {
        Tap({540, 1400});
        EXPECT_EQ(presenter.Upgrade()->Level().Value(), level);
    }
    EXPECT_EQ(presenter.upgradeCostText->GetText(), "MAX");
    EXPECT_FALSE(presenter.upgradeButton->Interactable());
    EXPECT_DOUBLE_EQ(Money(), 1000 - 10 - 20 - 30);
}

TEST_F(UpgradePanelsTest, ASectionPresenterFollowsTheSectionInViewAndPunchesOnlyOnChanges) {
    // Two sections side by side, each with a trigger box 5 m ahead (+z) of where the observer looks.
    std::vector<TestMarketSection*> sections;
    for (int i = 0; i < 2; ++i) {
        TestMarketSection& section = AddSection(World(), "Section " + std::to_string(i));
        // The sections stand at x 0 and 10, and their trigger boxes of size 4 reach from -2 to 2
        // and from 8 to 12. The gap between them keeps the observer from seeing both at once.
        section.GetTransform().SetPosition({static_cast<float>(i) * 10, 0, 0});
        Engine::SceneObject& trigger = World().CreateObject("Trigger", &section.GetSceneObject());
        trigger.GetTransform().SetLocalPosition({0, 0, 5});
        trigger.AddComponent<Engine::BoxCollider>().size = glm::vec3(4);
        trigger.AddComponent<Market::Triggers::SectionTrigger>();
        // The first section is unlocked and the second locked, so moving between them changes the
        // cost label and the button as well as the upgrade.
        section.Setup(MakeSectionData("MarketSectionData_" + std::to_string(i), 1, 1, i == 0));
        sections.push_back(&section);
    }
    Engine::SceneObject& observer = World().CreateObject("Observer");
    observer.SetActive(false);
    observer.AddComponent<Market::Triggers::PlayerSectionObserver>().initialSection = sections[0];
    observer.SetActive(true);

    auto& presenter = MakePresenter<MarketSectionUpgradePresenter>();
    presenter.upgradeType = Market::SectionUpgradeType::Earnings;
    presenter.GetSceneObject().SetActive(true);
    Resources().EarnMoney(100);
    const Engine::Transform& scale = presenter.GetTransform();
    Step(5);
    EXPECT_EQ(presenter.Upgrade(), &sections[0]->Upgrades().EarningUpgrade());
    EXPECT_EQ(scale.LocalScale(), glm::vec3(1)); // the first section binds without a punch
    EXPECT_EQ(presenter.upgradeCostText->GetText(), Formatted(10));

    // Moving the observer by 10 puts the second trigger in front of it. Three frames are enough
    // for the presenter to switch sections and short enough to catch the scale in the middle of
    // the punch.
    observer.GetTransform().SetPosition({10, 0, 0});
    Step(3);
    EXPECT_EQ(presenter.CurrentSection(), sections[1]);
    EXPECT_EQ(presenter.Upgrade(), &sections[1]->Upgrades().EarningUpgrade());
    EXPECT_NE(scale.LocalScale(), glm::vec3(1));
    EXPECT_EQ(presenter.upgradeCostText->GetText(), "???");
    EXPECT_FALSE(presenter.upgradeButton->Interactable());

    // Back again before the punch ends: it restarts from the authored scale and ends there.
    observer.GetTransform().SetPosition({0, 0, 0});
    // Thirty frames let the restarted punch run out. Had it started from the scale it was
    // interrupted at, the end scale would differ from 1. With 100 in hand and a cost of 10 the
    // button is on again.
    Step(30);
    EXPECT_EQ(presenter.CurrentSection(), sections[0]);
    EXPECT_EQ(scale.LocalScale(), glm::vec3(1));
    EXPECT_EQ(presenter.upgradeCostText->GetText(), Formatted(10));
    EXPECT_TRUE(presenter.upgradeButton->Interactable());
}

TEST_F(UpgradePanelsTest, TheDeskButtonBobsWhileAnUpgradeIsAffordableAndOpensTheDesksView) {
    MakeBakery();
    auto& button = MakeButton<DragAwareButton>("Open desk", {540, 1700});
    Engine::SceneObject& presenterObject =
        World().CreateObject("Upgrades button", &desks[2]->GetSceneObject());
    presenterObject.SetActive(false);
    auto& presenter = presenterObject.AddComponent<ShowCashDeskUpgradesButtonPresenter>();
    Engine::SceneObject& hint = World().CreateObject("Hint", &presenterObject);
    // The hint moves from its own local height of 2 towards the end point at 3. After the bobbing
    // it must be back at exactly 2.
    hint.GetTransform().SetLocalPosition({0, 2, 0});
    Engine::SceneObject& end = World().CreateObject("Hint end", &presenterObject);
    end.GetTransform().SetLocalPosition({0, 3, 0});
    presenter.button = &button;
    presenter.animatedObject = &hint;
    presenter.targetAnimationPoint = &end;
    presenterObject.SetActive(true);
    Step(2);
    EXPECT_EQ(presenter.CashDesk(), desks[2]);
    EXPECT_FALSE(presenter.Animating());
    EXPECT_FALSE(hint.ActiveSelf());

    // 10 is the cost of a first level, so this sum makes an upgrade affordable and starts the
    // bobbing. Fifteen frames later the hint must have risen visibly above its start.
    Resources().EarnMoney(10);
    Step(15);
    EXPECT_TRUE(presenter.Animating());
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_GT(hint.GetTransform().LocalPosition().y, 2.1f);

    // Opening the view for this desk: the section, and the cashier's place by required level.
    Tap({540, 1700});
    auto* view = UiViewManager::GetInstance()->GetView<UpgradeCashDeskView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetSceneObject().ActiveSelf());
    EXPECT_EQ(view->CashDesk(), desks[2]);
    const auto label = [view](const char* name) {
        return view->GetSceneObject()
            .GetTransform()
            .Find(name)
            ->GetSceneObject()
            .GetComponent<Engine::UI::Text>()
            ->GetText();
    };
    EXPECT_EQ(label("Section"), "MarketSectionData_bakery");
    EXPECT_EQ(label("Cashier"), "Cashier 2");
    // Desks are numbered by required level, and equal levels keep the section's order. The levels
    // 3, 1 and 1 therefore give the numbers 3, 1 and 2.
    for (const auto& [desk, number] : {std::pair{0, "Cashier 3"}, std::pair{1, "Cashier 1"}}) {
        view->Show(*desks[static_cast<std::size_t>(desk)], false);
        EXPECT_EQ(label("Cashier"), number);
    }

    // Buying the earnings upgrade through the view spends the money and stops the bobbing.
    view->Show(*desks[2], false);
    // The view must be back on the third desk before this tap, since the loop above left it on the
    // second. The purchase uses up the whole 10, so nothing is affordable any more.
    Tap({840, 1160});
    EXPECT_EQ(desks[2]->Upgrades().EarningsUpgrade().Level().Value(), 1);
    EXPECT_DOUBLE_EQ(Money(), 0);
    // The presenter needs one frame to notice that the money is gone; then it hides the hint and
    // puts it back at its starting point.
    Step();
    EXPECT_FALSE(presenter.Animating());
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_EQ(hint.GetTransform().LocalPosition(), glm::vec3(0, 2, 0));

    Tap({540, 300}); // the close button is bound to Hide
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
}

TEST_F(UpgradePanelsTest, TheDeskViewShowsEliteValuesOnceTheDeskIsFullyUpgraded) {
    MakeBakery();
    auto* view = UiViewManager::GetInstance()->GetView<UpgradeCashDeskView>();
    ASSERT_NE(view, nullptr);
    // Unlike the level subscription, this one reports nothing on subscribing: the two entries
    // checked below come from the two calls of Show.
    std::vector<bool> states;
    auto watch = view->OnFullyUpgraded().Subscribe([&states](bool state) { states.push_back(state); });
    view->Show(*desks[1], false);
    view->Show(*desks[1], false);
    EXPECT_EQ(states, (std::vector<bool>{false, false})); // once per Show with the current state

    Engine::SceneObject& root = view->GetSceneObject();
    const auto text = [&root](const char* path) {
        return root.GetTransform().Find(path)->GetSceneObject().GetComponent<Engine::UI::Text>()->GetText();
    };
    EXPECT_EQ(text("Earnings/Value"), Formatted(3));
    // The desk's speed is 1.12, but the view shows it rounded to a multiple of 0.05f. 1.12 / 0.05
    // is 22.4, so the text stands for 22 steps.
    EXPECT_EQ(text("Speed/Value"), Formatted(1.1000000163912773));
    EXPECT_EQ(text("Earnings/MaxLevel"), "3");

    Resources().EarnMoney(1000);
    // A round buys one level of earnings and one of speed. Both have three levels at 10, 20 and
    // 30, so the total is 120.
    for (int i = 0; i < 3; ++i) {
        Tap({840, 1160});
        Tap({840, 760});
    }
    // The true arrives once, after both upgrades have reached their last level; the purchases
    // before it add no entries.
    EXPECT_EQ(states, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(root.GetTransform().Find("Elite")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(text("Earnings/Buy/Cost"), "MAX");
    EXPECT_EQ(text("Speed/Buy/Cost"), "MAX");
    const GlobalParametersData& parameters = GlobalParameters::GetInstance()->Parameters();
    // The elite value is the plain value times the multiplier from the global parameters, rounded
    // to a whole number. Reading the multiplier here keeps the test valid when that parameter
    // changes.
    EXPECT_EQ(
        text("Earnings/Value"),
        Formatted(std::nearbyint(3 * static_cast<double>(parameters.EliteCashierEarningsMultiplier()))));
    // The step is 0.05 as a float widened to double, slightly more than 0.05. Dividing and
    // multiplying by the plain double would give other last digits.
    const double step = static_cast<double>(0.05f);
    const double eliteSpeed = static_cast<double>(parameters.EliteCashierSpeedMultiplier()) *
                              desks[1]->Upgrades().SpeedUpgrade().Value();
    EXPECT_EQ(text("Speed/Value"), Formatted(std::nearbyint(eliteSpeed / step) * step));
    EXPECT_DOUBLE_EQ(Money(), 1000 - 2 * (10 + 20 + 30));
}

TEST_F(UpgradePanelsTest, SpeedValuesRoundToTheFloatStepOfFiveHundredths) {
    MakeBakery();
    auto* view = UiViewManager::GetInstance()->GetView<UpgradeCashDeskView>();
    view->Show(*desks[0], false);
    const double step = static_cast<double>(0.05f);
    struct Case {
        double value;
        double shown;
    };
    // 1.13 is 22.6 steps and goes up to 23. 1.125 falls just short of 22.5 steps, because the
    // float step is slightly too large, and goes down to 22. Even 1 comes back as 20 steps, a
    // little above 1, and the comparison is exact.
    for (const Case& c :
         {Case{1.12, 22 * step}, Case{1.13, 23 * step}, Case{1.125, 22 * step}, Case{1, 20 * step}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(view->SpeedValue(c.value), c.shown);
    }
    EXPECT_EQ(view->SpeedValue(1.12), 1.1000000163912773);
    // Halves round to the even neighbour, so 2.5 becomes 2 while 3.5 becomes 4.
    EXPECT_EQ(view->EarningsValue(2.5), 2);
    EXPECT_EQ(view->EarningsValue(3.5), 4);
}

TEST_F(UpgradePanelsTest, TheLevelViewPaysThePlainOrTripledRewardAndLevelsUp) {
    PlayerLevel& level = *PlayerLevel::GetInstance();
    level.LevelUp(); // level 2 has a reward of 50
    // The reward is read before the view is used, since paying it also raises the level and with
    // it the reward on offer. For a reward of 50 the two labels show 50 and 150.
    const double reward = level.LevelUpReward().Value();
    ASSERT_GT(reward, 0);
    auto* view = UiViewManager::GetInstance()->GetView<UpgradeLevelView>();
    ASSERT_NE(view, nullptr);
    view->Show(false);
    EXPECT_EQ(view->normalRewardValue->GetText(), Resources().FormatMoney(reward));
    EXPECT_EQ(view->betterRewardValue->GetText(), Resources().FormatMoney(reward * 3));

    // The plain button pays, levels up and closes the view by the time the tap is done.
    Tap({540, 1160});
    EXPECT_DOUBLE_EQ(Money(), reward);
    EXPECT_EQ(level.Level().Value(), 3);
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());

    view->Show(false);
    // Must be read before the touch for the same reason: after the level rises, LevelUpReward
    // belongs to the next level.
    const double nextReward = level.LevelUpReward().Value();
    // The touch is posted by hand to stop one frame after the release. At that point the reward
    // action is still running, so money and level must be unchanged; three frames later three
    // times the reward has been added.
    input().PostTouchDown(0, {540, 760});
    Step();
    input().PostTouchUp(0, {540, 760});
    Step();
    EXPECT_DOUBLE_EQ(Money(), reward); // the reward action completes frames later
    EXPECT_EQ(level.Level().Value(), 3);
    Step(3);
    EXPECT_DOUBLE_EQ(Money(), reward + 3 * nextReward);
    EXPECT_EQ(level.Level().Value(), 4);
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
}

} // namespace
} // namespace Larkspur::UI
