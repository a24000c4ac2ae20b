// The upgrade views as the game ships them: the view manager builds them from the templates of
// content/, and their presenters and buttons are wired.
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/HierarchyDocument.h"
#include "engine/content/LocalizationTable.h"
#include "game/GameContent.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/ui/UiGameFixture.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/elements/DragAwareButton.h"
#include "game/ui/presenters/ShowCashDeskUpgradesButtonPresenter.h"
#include "game/ui/views/UpgradeCashDeskView.h"
#include "game/ui/views/UpgradeLevelView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::UI {
namespace {

// Puts the shipped templates into the small test game and checks that views and buttons built from
// them are connected to the right objects. The content is loaded once and shared, while the world,
// its services and the view manager are new for each test. Two tests build objects from templates
// and compare what their presenters hold with the live desk and economy. The last one builds
// nothing: it walks the template documents and looks their terms up in the English table.
class ShippedViewTemplatesTest : public Testing::UiGameFixture {
protected:
    // The static local loads the content at the first call and keeps it for the rest of the run.
    // Problems are therefore reported in whichever test calls it first, and the const reference
    // keeps tests from changing what the others read.
    static const GameContent& Shipped() {
        static const std::unique_ptr<GameContent> content = [] {
            auto loaded = std::make_unique<GameContent>();
            const auto problems = loaded->Load(LARKSPUR_CONTENT_DIR);
            EXPECT_TRUE(problems.empty());
            return loaded;
        }();
        return *content;
    }
    std::shared_ptr<Engine::Content::ContentTemplate> Template(const char* path) {
        auto found = Shipped().Database().Find<Engine::Content::ContentTemplate>(path);
        // This check does not stop the test, so a null pointer may still be returned; the path in
        // the message tells which template was not found.
        EXPECT_TRUE(found) << path;
        return found;
    }
};

TEST_F(ShippedViewTemplatesTest, TheManagerBuildsTheShippedViewsWithTheirPartsWired) {
    UiViewManager& manager = *UiViewManager::GetInstance();
    // Replaces the fixture's own list before the first GetView, so the manager has the shipped
    // templates to build from.
    manager.viewPrefabs = {Template("templates/ui/upgrade-cash-desk-view.json"),
                           Template("templates/ui/upgrade-level-view.json")};

    Economy::PlayerLevel::GetInstance()->LevelUp();
    auto* levelView = manager.GetView<Views::UpgradeLevelView>();
    ASSERT_NE(levelView, nullptr);
    ASSERT_TRUE(levelView->takeNormalReward && levelView->takeBetterReward);
    EXPECT_NE(dynamic_cast<Elements::DragAwareButton*>(levelView->takeNormalReward.Get()), nullptr);
    levelView->Show(false);
    const double reward = Economy::PlayerLevel::GetInstance()->LevelUpReward().Value();
    EXPECT_EQ(levelView->normalRewardValue->GetText(),
              Economy::PlayerResources::GetInstance()->FormatMoney(reward));
    // Press calls the button directly, with no pointer and no frame, so the view must close and
    // the money arrive within the call.
    levelView->takeNormalReward->Press();
    EXPECT_FALSE(levelView->GetSceneObject().ActiveSelf());
    // Equality with the reward also shows that the player had no money before, so the reward alone
    // pays for the upgrade checked at the end.
    EXPECT_DOUBLE_EQ(Economy::PlayerResources::GetInstance()->Money().Value(), reward);

    Market::Testing::TestMarketSection& section = Market::Testing::AddSection(World(), "Bakery");
    auto& desk = Market::Testing::AddDesk(World(), section, {0, 0, 0});
    auto data = Market::Testing::MakeSectionData("MarketSectionData_bakery");
    data->cashDesks.push_back(Market::Testing::MakeDeskData("CashDeskData_bakery-1", 3, 1));
    // The desk object and its data entry are both in place before Setup, so the desk has its
    // upgrades when the view asks for them.
    section.Setup(data);
    auto* deskView = manager.GetView<Views::UpgradeCashDeskView>();
    ASSERT_NE(deskView, nullptr);
    deskView->Show(desk, false);
    ASSERT_TRUE(deskView->earningUpgradePresenter && deskView->speedUpgradePresenter);
    // Addresses are compared, so the presenter must hold the desk's own upgrade and not an equal
    // one of another desk.
    EXPECT_EQ(deskView->earningUpgradePresenter->Upgrade(), &desk.Upgrades().EarningsUpgrade());
    EXPECT_EQ(deskView->speedUpgradePresenter->Upgrade(), &desk.Upgrades().SpeedUpgrade());
    EXPECT_EQ(deskView->cashierLabel->GetText(), "Cashier 1");
    EXPECT_TRUE(deskView->earningUpgradePresenter->upgradeButton->Interactable()); // the reward pays it
}

TEST_F(ShippedViewTemplatesTest, TheDeskButtonTemplateFindsItsDesk) {
    Market::Testing::TestMarketSection& section = Market::Testing::AddSection(World(), "Bakery");
    auto& desk = Market::Testing::AddDesk(World(), section, {0, 0, 0});
    auto data = Market::Testing::MakeSectionData("MarketSectionData_bakery");
    data->cashDesks.push_back(Market::Testing::MakeDeskData("CashDeskData_bakery-1", 3, 1));
    section.Setup(data);
    Engine::SceneObject& button =
        World().Instantiate(*Template("templates/ui/cash-desk-upgrade-button.json"), &desk.GetSceneObject());
    Step();
    auto* presenter = button.GetComponent<Presenters::ShowCashDeskUpgradesButtonPresenter>();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->CashDesk(), &desk);
    Economy::PlayerResources::GetInstance()->EarnMoney(100);
    Step();
    EXPECT_TRUE(presenter->Animating());
}

// Every fixed label that a shipped template localizes (on its own or through an override of a
// template it uses) names a term of the English table, and the table's texts of the placeholders
// the views write are those the panels show.
TEST_F(ShippedViewTemplatesTest, EveryLocalizedLabelNamesATermOfTheEnglishTable) {
    const Engine::Content::LocalizationTable* english =
        Shipped().Database().FindLocalization(GameContent::Language);
    ASSERT_NE(english, nullptr);
    std::vector<std::string> terms;
    // Missing values, a missing term and a term that is not a string are passed over without a
    // failure, which is why the number of terms is checked later.
    const auto termOf = [&terms](const Engine::Content::Json* values) {
        if (values != nullptr && values->contains("term") && (*values)["term"].is_string()) {
            terms.push_back((*values)["term"].get<std::string>());
        }
    };
    // A std::function, because the walk calls itself for the children and a lambda held in an auto
    // variable cannot refer to itself by name.
    const std::function<void(const Engine::Content::ObjectPlan&)> walk =
        [&](const Engine::Content::ObjectPlan& plan) {
            for (const auto& component : plan.components) {
                if (component.values != nullptr && component.values->value("type", "") == "LocalizedText") {
                    termOf(component.values);
                }
            }
            for (const auto& override : plan.overrides) {
                // The part after the last colon of an override's key names the component, so a key
                // such as Title:LocalizedText is taken. An override that changes other fields but
                // no term adds nothing.
                if (override.key.ends_with(":LocalizedText")) {
                    termOf(override.values);
                }
            }
            for (const auto& child : plan.children) {
                walk(child);
            }
        };
    for (const auto& found : Shipped().Database().FindAll<Engine::Content::ContentTemplate>()) {
        if (const Engine::Content::HierarchyDocument* document = found->Document()) {
            for (const auto& root : document->Roots()) {
                walk(root);
            }
        }
    }
    // Without this floor an empty list would pass the loop below unnoticed. Terms are not made
    // unique, so a term used by two labels counts twice.
    EXPECT_GE(terms.size(), 40u) << "the templates' fixed labels";
    for (const std::string& term : terms) {
        EXPECT_TRUE(english->Contains(term)) << term;
    }
    for (const auto& [term, text] : std::vector<std::pair<std::string, std::string>>{
             {"ui.section-unlocks.locked", "Locked"},
             {"ui.section-unlocks.unknown-object", "? ? ?"},
             {"ui.section-unlocks.locked-section", "Locked Section"},
             {"ui.section-unlocks.bonus", "{0}%"}}) {
        // Contains only proves that a term exists, so the wording of these is compared exactly,
        // including the {0} that stands for the number.
        EXPECT_EQ(english->Translate(term), text) << term;
    }
}

} // namespace
} // namespace Larkspur::UI
