/*
 * Builds small market levels in a game world and checks how a section pairs desks with data, picks
 * a desk for a customer, unlocks, saves that and reports it to analytics. The fixture starts the
 * services first, then Build assembles level, section, desks and queues while inactive and
 * activates them together. Analytics events are read back from the file in the game's folder, so
 * the tests see what was really written. A restart drops the services, which is why StartServices
 * must run again before the next Build.
 */
#include "game/market/MarketSection.h"

#include "game/debugutils/UnlockSectionsDebugAction.h"
#include "game/market/MarketLevel.h"
#include "game/market/MarketSectionService.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/cashdesks/CashQueue.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/market/products/ProductService.h"
#include "game/support/GameWorld.h"
#include "platform/posix/FileSystem.h"
#include "support/LogExpectations.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;
using namespace Larkspur::Market;
using Larkspur::Testing::GameWorld;

// A market level "Bakery" holding a section with desks, built as the scene would be: everything
// inactive first, then activated, so the section's creation finds its desks and data.
class MarketSectionTest : public ::testing::Test {
protected:
    MarketSectionTest() { StartServices(); }

    // The game's services and the product service the sections ask for their products; the
    // sections of these tests sell nothing, so its settings list no products.
    void StartServices() {
        game.BuildGame();
        Engine::SceneObject& products = game.World().CreateObject("ProductService");
        // The object stays inactive until its settings are assigned, so the service does not come
        // alive without them.
        products.SetActive(false);
        products.AddComponent<Products::ProductService>().settings =
            std::make_shared<Products::ProductDataSettings>();
        products.SetActive(true);
    }

    // Returns the section after its first frame, when its creation is done. Entry i of
    // desksUnlocked becomes both the data and the object of desk i, so CashDesks()[i] can be
    // compared with it. The world owns everything built, so the reference is good only until a
    // restart.
    MarketSection& Build(const std::string& levelName, bool unlockedAutomatically,
                         const std::vector<bool>& desksUnlocked, int queueSlots = 2) {
        auto data =
            Market::Testing::MakeSectionData("MarketSectionData_" + levelName, 1, 1, unlockedAutomatically);
        Engine::SceneObject& level = game.World().CreateObject(levelName);
        // Children are added below an inactive level. If it were active, the section would wake
        // before its desks and their data were there.
        level.SetActive(false);
        level.AddComponent<MarketLevel>().sectionData = data;
        Engine::SceneObject& sectionObject = game.World().CreateObject("Section", &level);
        auto& section = sectionObject.AddComponent<MarketSection>();
        for (std::size_t i = 0; i < desksUnlocked.size(); ++i) {
            // Desk ids extend the section id, for example "MarketSectionData_Bakery-desk0", which
            // keeps them distinct between levels.
            data->cashDesks.push_back(Market::Testing::MakeDeskData(data->id + "-desk" + std::to_string(i), 0,
                                                                    1, 3, desksUnlocked[i]));
            Engine::SceneObject& deskObject =
                game.World().CreateObject("Desk " + std::to_string(i), &sectionObject);
            auto& desk = deskObject.AddComponent<CashDesks::CashDesk>();
            Engine::SceneObject& queueObject = game.World().CreateObject("Queue", &deskObject);
            // Queues stand 4 units apart along x, so desk 1 has its queue at x = 4 and no two
            // share a place.
            queueObject.GetTransform().SetPosition({static_cast<float>(i) * 4, 0, 0});
            auto& queue = queueObject.AddComponent<CashDesks::CashQueue>();
            queue.queueSlots = queueSlots;
            desk.cashQueue = &queue;
        }
        // A child that should be active only while the section is unlocked; tests find it by its
        // path to see the section's look.
        Engine::SceneObject& shownWhenOpen = game.World().CreateObject("Open sign", &sectionObject);
        section.activeWhenUnlocked.emplace_back(&shownWhenOpen);
        level.SetActive(true);
        game.Step(1.0f / 60);
        return section;
    }

    // Gives one entry for each line ended by a newline, and none if the file was not created,
    // which is how "no event sent" appears. Text after the last newline is left out: "a\nb\nc"
    // gives "a" and "b".
    std::vector<std::string> AnalyticsLines() {
        const auto file = game.Folder() / "analytics.jsonl";
        std::vector<std::string> lines;
        if (!std::filesystem::exists(file)) {
            return lines;
        }
        std::string text = Larkspur::Platform::Posix::Files::ReadFile(file, 1 << 20);
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }

    GameWorld game;
};

TEST_F(MarketSectionTest, BuildsFromItsLevelAndPairsDesksWithTheirData) {
    MarketSection& section = Build("Bakery", true, {true, false});
    ASSERT_TRUE(section.IsReady());
    EXPECT_EQ(section.SectionId(), "MarketSectionData_Bakery");
    ASSERT_EQ(section.CashDesks().size(), 2u);
    EXPECT_TRUE(section.CashDesks()[0]->Unlocked().Value());
    EXPECT_FALSE(section.CashDesks()[1]->Unlocked().Value());
    EXPECT_TRUE(section.Unlocked().Value());
    const auto& sections = MarketSectionService::GetInstance()->Entities();
    ASSERT_EQ(sections.size(), 1u) << "registered while enabled";
    section.SetEnabled(false);
    // No frame runs after disabling, so the section must leave the service's list at once.
    EXPECT_TRUE(MarketSectionService::GetInstance()->Entities().empty());
}

// The client counts go through 0/0, 1/0, 1/2 and 2/2 for the two unlocked desks, with two slots
// each. At 1/2 the second desk is full, and at 2/2 only the locked desk has room, so there is no
// desk to offer.
TEST_F(MarketSectionTest, LeastCrowdedDeskIsAnUnlockedOneWithRoomAndFewestClients) {
    MarketSection& section = Build("Grocer", true, {true, true, false}, /*queueSlots=*/2);
    auto& desks = section.CashDesks();
    Market::Testing::TestClient a, b, c;
    EXPECT_EQ(section.GetLeastCrowdedCashDesk(), desks[0]) << "equal counts: the first listed wins";
    desks[0]->RegisterCustomer(a);
    EXPECT_EQ(section.GetLeastCrowdedCashDesk(), desks[1]);
    desks[1]->RegisterCustomer(b);
    desks[1]->RegisterCustomer(c);
    EXPECT_EQ(section.GetLeastCrowdedCashDesk(), desks[0]) << "a full desk is never chosen";
    Market::Testing::TestClient d;
    desks[0]->RegisterCustomer(d);
    EXPECT_EQ(section.GetLeastCrowdedCashDesk(), nullptr) << "the empty locked desk is never chosen";
}

TEST_F(MarketSectionTest, UnlockShowsTheSectionAndReportsItOnce) {
    MarketSection& section = Build("Bakery", false, {true});
    Engine::SceneObject* sign = game.World().FindObject("Bakery/Section/Open sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(section.Unlocked().Value());
    EXPECT_FALSE(sign->ActiveSelf()) << "locked look from the first frame";
    section.Unlock();
    // The second call must change nothing: one line in the analytics file, not two.
    section.Unlock();
    EXPECT_TRUE(section.Unlocked().Value());
    EXPECT_TRUE(sign->ActiveSelf());
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    // Only the start of the line is compared, up to the day, because the time of day and the
    // remaining fields are not fixed here. The section's name appears in lower case.
    EXPECT_EQ(lines[0].rfind("{\"name\":\"reached_section_bakery\",\"time\":\"2026-06-01T", 0), 0u)
        << lines[0];
}

TEST_F(MarketSectionTest, AutomaticUnlockSendsNoEventAndTheDebugActionUnlocksTheRest) {
    Build("Greengrocer", true, {true});
    Build("Electronics", false, {true});
    EXPECT_TRUE(AnalyticsLines().empty());
    auto& debug = game.World().CreateObject("Debug").AddComponent<DebugUtils::UnlockSectionsDebugAction>();
    debug.UnlockSections();
    // By the second call everything is unlocked, so no further event is written. The single line
    // belongs to Electronics; Greengrocer opened by itself and stays unreported.
    debug.UnlockSections();
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("reached_section_electronics"), std::string::npos);
}

TEST_F(MarketSectionTest, UnlockSurvivesARestart) {
    Build("Bakery", false, {true}).Unlock();
    game.PauseAndRestart();
    StartServices();
    // The level name must match the first build, since the section id is made from it. The data
    // again says not to unlock automatically, so the open state can come only from the saved game.
    MarketSection& again = Build("Bakery", false, {true});
    EXPECT_TRUE(again.Unlocked().Value());
    EXPECT_TRUE(game.World().FindObject("Bakery/Section/Open sign")->ActiveSelf());
}

TEST_F(MarketSectionTest, MissingDataIsAnErrorNotACrash) {
    // Set before the object exists, because the error may be logged at any point from adding the
    // component to the end of the first frame.
    TestLog::ExpectError("A market section has no market level with section data above it");
    Engine::SceneObject& object = game.World().CreateObject("Loose section");
    auto& section = object.AddComponent<MarketSection>();
    game.Step(1.0f / 60);
    EXPECT_FALSE(section.IsReady());
    EXPECT_TRUE(game.Log().Contains(Engine::LogLevel::Error, "no market level"));
    // A section that failed to set up must still accept calls: no desk is offered, Unlock does no
    // harm and the service does not list it.
    EXPECT_EQ(section.GetLeastCrowdedCashDesk(), nullptr);
    section.Unlock();
    EXPECT_TRUE(MarketSectionService::GetInstance()->Entities().empty());
}

} // namespace
