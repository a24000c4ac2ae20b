/*
 * Drives the unlock panels, the purchase button of a section object and the list of section
 * unlocks with simulated taps, then checks unlock state, money and visibility. A test builds a
 * section with its desks or objects, hands it data through Setup, wires a presenter to labels and
 * buttons on the canvas, and steps frames so that the presenter finds its object and refreshes.
 * Player level and money live in singletons, so a test changes them there and reads the effect off
 * the panel. The second fixture extends the first with the view that lists unlocks across
 * sections.
 */
#include "engine/scene/Transform.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/market/SectionObject.h"
#include "game/market/SectionObjectData.h"
#include "game/market/SectionObjectsService.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/ui/UiGameFixture.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/elements/DragAwareButton.h"
#include "game/ui/presenters/BuySectionObjectPresenter.h"
#include "game/ui/presenters/OpenSectionUnlocksButton.h"
#include "game/ui/presenters/UnlockHudPresenters.h"
#include "game/ui/views/SectionUnlocksView.h"

#include <memory>
#include <string>
#include <vector>

namespace Larkspur::UI {
namespace {

using Economy::PlayerLevel;
using Economy::PlayerResources;
using Elements::DragAwareButton;
using Market::SectionObject;
using Market::Testing::AddDesk;
using Market::Testing::AddSection;
using Market::Testing::MakeDeskData;
using Market::Testing::MakeSectionData;
using Market::Testing::TestMarketSection;
using Testing::UiGameFixture;

// The helpers place buttons at these points and the tests tap the same constants, so moving a
// button moves its tap along with it.
constexpr glm::vec2 PlainButton{540, 1400};
constexpr glm::vec2 RewardButton{540, 900};

// Shared ground for the panel tests: access to the player's money and level, a wired unlock panel,
// and a purchasable object inside a section.
class UnlockPanelsTest : public UiGameFixture {
protected:
    PlayerResources& Resources() { return *PlayerResources::GetInstance(); }
    double Money() { return Resources().Money().Value(); }
    // Climbs one LevelUp at a time, so the level passes through the values in between. A target at
    // or below the current level does nothing; the level cannot be lowered here.
    void RaiseLevelTo(int level) {
        while (PlayerLevel::GetInstance()->Level().Value() < level) {
            PlayerLevel::GetInstance()->LevelUp();
        }
    }

    // An unlock panel below parent whose buttons and label are on the screen canvas.
    template <class TPresenter> TPresenter& MakePanel(Engine::SceneObject& parent) {
        Engine::SceneObject& object = World().CreateObject("Unlock panel", &parent);
        // The object stays inactive until the label and both buttons are assigned, so the
        // presenter is switched on with its references in place. The panel's position below parent
        // matters too: the presenter is not told its unlockable object, and the tests expect it to
        // be the one on parent.
        object.SetActive(false);
        auto& presenter = object.AddComponent<TPresenter>();
        presenter.requiredLevelText = &MakeLabel("Required level");
        // The label starts hidden, so a test that later finds it active knows the presenter
        // switched it on, and one that finds it inactive knows the presenter left it alone.
        presenter.requiredLevelText->GetSceneObject().SetActive(false);
        presenter.normalUnlockButton = &MakeButton<DragAwareButton>("Unlock", PlainButton);
        presenter.unlockWithAdButton = &MakeButton<DragAwareButton>("Unlock with ad", RewardButton);
        object.SetActive(true);
        return presenter;
    }

    // Puts the object on a holder below the section. The tests add their objects before they call
    // Setup on that section. The id also gives the display name, so "fern" is listed as "Object
    // fern".
    SectionObject& AddObject(TestMarketSection& section, const std::string& id, double cost) {
        Engine::SceneObject& holder = World().CreateObject(id, &section.GetSceneObject());
        auto& object = holder.AddComponent<SectionObject>();
        object.data = std::make_shared<Market::SectionObjectData>();
        object.data->id = id;
        object.data->unlockCost.value = cost;
        object.data->objectName = "Object " + id;
        return object;
    }
};

TEST_F(UnlockPanelsTest, ADeskPanelShowsItsLevelAndUnlocksOnlyFromIt) {
    TestMarketSection& section = AddSection(World(), "Bakery");
    Market::CashDesks::CashDesk& desk = AddDesk(World(), section, {0, 0, 0});
    auto data = MakeSectionData("MarketSectionData_bakery");
    auto deskData = MakeDeskData("CashDeskData_bakery-0", 3, 1, 3, false);
    deskData->unlockSettings.requiredLevel = 10;
    // With level 10 required and a reduction of 1, the reward button belongs to level 9 alone: 8
    // is too low for both buttons, and from 10 on the plain one is enough.
    deskData->unlockSettings.requirementReductionWithAd = 1;
    data->cashDesks.push_back(deskData);
    section.Setup(data);
    auto& panel = MakePanel<Presenters::UnlockCashDeskHudPresenter>(desk.GetSceneObject());
    Resources().EarnMoney(500);
    RaiseLevelTo(8);
    Step();
    ASSERT_EQ(panel.GetUnlockableObject(), &desk);
    EXPECT_EQ(panel.requiredLevelText->GetText(), "10");
    EXPECT_TRUE(panel.requiredLevelText->GetSceneObject().ActiveSelf());

    struct Case {
        int level;
        bool rewardShown;
        bool plainInteractable;
    };
    // The level is already 8, so the first case checks the panel as it stands and the second
    // raises it by one. At 9 the reward button appears while the plain one stays visible but
    // cannot be pressed.
    for (const Case& c : {Case{8, false, false}, Case{9, true, false}}) {
        SCOPED_TRACE(c.level);
        RaiseLevelTo(c.level);
        Step();
        EXPECT_EQ(panel.unlockWithAdButton->GetSceneObject().ActiveSelf(), c.rewardShown);
        EXPECT_TRUE(panel.normalUnlockButton->GetSceneObject().ActiveSelf());
        EXPECT_EQ(panel.normalUnlockButton->Interactable(), c.plainInteractable);
        // The plain button is on screen in both cases, so this tap shows that its disabled state
        // really blocks the unlock.
        Tap(PlainButton);
        EXPECT_FALSE(desk.Unlocked().Value());
    }
    // The reward button grows back from nothing each time it appears.
    EXPECT_LT(panel.unlockWithAdButton->GetTransform().LocalScale().x, 1.0f);

    // The reward button must vanish again here: at the full level the reduction has no more use,
    // and the plain tap unlocks the desk and hides the panel.
    RaiseLevelTo(10);
    Step();
    EXPECT_FALSE(panel.unlockWithAdButton->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(panel.normalUnlockButton->Interactable());
    Tap(PlainButton);
    EXPECT_TRUE(desk.Unlocked().Value());
    EXPECT_FALSE(panel.GetSceneObject().ActiveSelf());
    EXPECT_DOUBLE_EQ(Money(), 500); // unlocking costs only the level
}

TEST_F(UnlockPanelsTest, ASectionPanelUnlocksOneLevelEarlyThroughTheRewardButton) {
    TestMarketSection& section = AddSection(World(), "Electronics");
    // The last argument leaves the section locked. Without it the section starts unlocked and the
    // panel would have nothing to offer.
    auto data = MakeSectionData("MarketSectionData_electronics", 1, 1, false);
    data->unlockSettings.requiredLevel = 4;
    data->unlockSettings.requirementReductionWithAd = 1;
    section.Setup(data);
    auto& panel = MakePanel<Presenters::UnlockSectionHudPresenter>(section.GetSceneObject());
    // Level 3 is the required 4 less the reduction of 1, the lowest level at which the reward
    // button is offered.
    RaiseLevelTo(3);
    Step();
    ASSERT_EQ(panel.GetUnlockableObject(), &section);
    EXPECT_TRUE(panel.unlockWithAdButton->GetSceneObject().ActiveSelf());
    Step(60); // the appearance has finished
    Tap(RewardButton);
    Step(3); // the reward action completes two frames later
    EXPECT_TRUE(section.Unlocked().Value());
    EXPECT_FALSE(panel.GetSceneObject().ActiveSelf());
}

TEST_F(UnlockPanelsTest, APanelOverAnUnlockedObjectNeverShows) {
    TestMarketSection& section = AddSection(World(), "Greengrocer");
    section.Setup(MakeSectionData("MarketSectionData_greengrocer"));
    // The default section data leaves the section unlocked, so the panel, active when it is handed
    // over, has to switch itself off by the end of its first frame without showing the required
    // level.
    auto& panel = MakePanel<Presenters::UnlockSectionHudPresenter>(section.GetSceneObject());
    Step();
    EXPECT_FALSE(panel.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(panel.requiredLevelText->GetSceneObject().ActiveSelf());
}

TEST_F(UnlockPanelsTest, APurchaseButtonBuysItsObjectOnceAndHides) {
    TestMarketSection& section = AddSection(World(), "Bakery");
    SectionObject& object = AddObject(section, "SectionObjectData_fern", 250);
    // The button object hangs below the section object, and that link is how the presenter comes
    // to report this object as its own; nothing else connects the two.
    Engine::SceneObject& buttonObject = World().CreateObject("Buy button", &object.GetSceneObject());
    buttonObject.SetActive(false);
    auto& presenter = buttonObject.AddComponent<Presenters::BuySectionObjectPresenter>();
    presenter.costText = &MakeLabel("Cost");
    presenter.button = &MakeButton<DragAwareButton>("Buy", PlainButton);
    buttonObject.SetActive(true);
    section.Setup(MakeSectionData("MarketSectionData_bakery"));
    // 200 is short of the cost of 250, so the first tap must leave the object locked.
    Resources().EarnMoney(200);
    Step();
    EXPECT_EQ(presenter.SectionObject(), &object);
    EXPECT_EQ(presenter.costText->GetText(), Resources().FormatMoney(250));
    Tap(PlainButton);
    EXPECT_FALSE(object.Unlocked().Value());

    // The total is now 600. No frame is stepped before the check, so the button has to follow the
    // change of money at once. Buying then leaves 600 - 250 = 350.
    Resources().EarnMoney(400);
    EXPECT_TRUE(presenter.button->Interactable());
    Tap(PlainButton);
    EXPECT_TRUE(object.Unlocked().Value());
    EXPECT_DOUBLE_EQ(Money(), 350);
    EXPECT_FALSE(buttonObject.ActiveSelf()); // in content the button is a child of the presenter
}

TEST_F(UnlockPanelsTest, APurchaseButtonOverAnObjectBoughtInTheSaveSwitchesOff) {
    // The save can mark the object as bought before the presenter's first frame or after it, and
    // the button has to end up off in both orders.
    for (bool beforeFirstFrame : {true, false}) {
        SCOPED_TRACE(beforeFirstFrame ? "restored before the first frame" : "restored after it");
        TestMarketSection& section = AddSection(World(), "Bakery");
        SectionObject& object = AddObject(section, "SectionObjectData_fern", 250);
        Engine::SceneObject& buttonObject = World().CreateObject("Buy button", &object.GetSceneObject());
        auto& presenter = buttonObject.AddComponent<Presenters::BuySectionObjectPresenter>();
        presenter.costText = &MakeLabel("Cost");
        presenter.button = &MakeButton<DragAwareButton>("Buy", PlainButton);
        section.Setup(MakeSectionData("MarketSectionData_bakery"));
        if (beforeFirstFrame) {
            object.UnlockOnGameLoad();
        }
        Step();
        // If the object was restored before the frame, the button is already off here; otherwise
        // it is still on, which is why the flag is compared for inequality.
        EXPECT_NE(buttonObject.ActiveSelf(), beforeFirstFrame);
        // In the first round this repeats an unlock already made and must leave the button off. In
        // the second it is the first unlock, and the button goes off without another frame.
        object.UnlockOnGameLoad();
        EXPECT_FALSE(buttonObject.ActiveSelf());
        World().DestroyImmediate(section.GetSceneObject());
        World().DestroyImmediate(presenter.button->GetSceneObject());
    }
}

// Adds the list of unlocks to the panel fixture: opening it as a player would, finding a row on
// screen, and reading the rows back as text.
class SectionUnlocksViewTest : public UnlockPanelsTest {
protected:
    // Rows are 200 apart with the first at 1820, so Row(2) is the point (300, 1420). The index is
    // a place on screen, not an object, and it stands for another object once the list is
    // reordered.
    static glm::vec2 Row(int index) { return {300, 1820 - 200 * static_cast<float>(index)}; }

    // Opens the view by tapping a real button, so the presenter's link to the view manager is
    // tested as well. The step before the tap gives the new presenter its first frame.
    Views::SectionUnlocksView& OpenView() {
        auto& open = MakeButton<DragAwareButton>("Open unlocks", {540, 100}, {300, 100});
        Engine::SceneObject& object = World().CreateObject("Open unlocks button", canvasObject);
        object.AddComponent<Presenters::OpenSectionUnlocksButton>().button = &open;
        Step();
        Tap({540, 100});
        auto* view = UiViewManager::GetInstance()->GetView<Views::SectionUnlocksView>();
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(view->GetSceneObject().ActiveInHierarchy());
        return *view;
    }
    // Joins the three texts of a row into one string in list order, so a single comparison of
    // vectors covers both the wording and the order of the rows.
    std::vector<std::string> Shown(const Views::SectionUnlocksView& view) {
        std::vector<std::string> rows;
        for (const Views::SectionUnlocksListItem* item : view.ListItems()) {
            rows.push_back(item->Label()->GetText() + " | " + item->SubLabel()->GetText() + " | " +
                           item->CostText()->GetText());
        }
        return rows;
    }
};

TEST_F(SectionUnlocksViewTest, ListsUnboughtObjectsFirstAndMovesABoughtRowBehindThem) {
    TestMarketSection& bakery = AddSection(World(), "Bakery");
    // The sign is added before the cheaper fern, yet the fern is expected first, so the rows do
    // not simply follow creation order. The screen costs 10, the least of the four, and still
    // comes last because its section is locked.
    SectionObject& sign = AddObject(bakery, "sign", 300);
    AddObject(bakery, "fern", 100);
    TestMarketSection& grocer = AddSection(World(), "Greengrocer");
    AddObject(grocer, "crate", 50);
    TestMarketSection& electronics = AddSection(World(), "Electronics");
    AddObject(electronics, "screen", 10);
    bakery.Setup(MakeSectionData("Bakery", 2));
    grocer.Setup(MakeSectionData("Greengrocer", 1));
    electronics.Setup(MakeSectionData("Electronics", 3, 1, false));
    Resources().EarnMoney(1000);
    Step();

    Views::SectionUnlocksView& view = OpenView();
    const std::string lockedRow = "? ? ? | Locked Section | Locked";
    EXPECT_EQ(Shown(view), (std::vector<std::string>{
                               "Object crate | Greengrocer | " + Resources().FormatMoney(50),
                               "Object fern | Bakery | " + Resources().FormatMoney(100),
                               "Object sign | Bakery | " + Resources().FormatMoney(300), lockedRow}));
    EXPECT_FALSE(view.ListItems()[3]->PurchaseButton()->Interactable()); // locked section, enough money
    EXPECT_EQ(view.prestigeBonusText->GetText(), "0.0");
    // The order of the list and the order of the rows in the hierarchy have to agree, as a
    // reordered list could otherwise keep its rows in their old places.
    for (std::size_t i = 0; i < view.ListItems().size(); ++i) {
        EXPECT_EQ(view.ListItems()[i]->GetTransform().SiblingIndex(), i);
    }

    // The sign is the third row before the purchase. Buying it costs 300 of the 1000 and moves it
    // to index 3, behind the locked row, which is still unbought.
    Tap(Row(2)); // the sign
    EXPECT_TRUE(sign.Unlocked().Value());
    EXPECT_DOUBLE_EQ(Money(), 700);
    EXPECT_EQ(view.ObjectOf(*view.ListItems()[3]), &sign); // behind every unbought row
    EXPECT_TRUE(view.ListItems()[3]->AfterPurchaseState()->ActiveSelf());
    EXPECT_FALSE(view.ListItems()[3]->PrePurchaseState()->ActiveSelf());
    EXPECT_EQ(view.prestigeBonusText->GetText(), "1.0");

    // 60 lies between the costs of 50 and 100, so the same change must enable one row and disable
    // the next, without a frame in between.
    Resources().Money().SetValue(60);
    EXPECT_TRUE(view.ListItems()[0]->PurchaseButton()->Interactable());  // the crate, 50
    EXPECT_FALSE(view.ListItems()[1]->PurchaseButton()->Interactable()); // the fern, 100
}

} // namespace
} // namespace Larkspur::UI
