/*
 * Runs the upgrade service inside a built game world and checks how upgrades are shared by name,
 * saved, restored, priced and cached. Data supplies the asset, GetUpgrade turns its name into one
 * upgrade object, and the level set on that object travels through the persistence service into
 * the save file. WriteLevels and SavedLevels reach that file directly, from the other side. A save
 * meant for startup has to be written before Build, while one written later takes effect through
 * LoadGame.
 */
#include "game/upgrades/UpgradeService.h"

#include "game/economy/PlayerResources.h"
#include "game/persistence/PersistenceService.h"
#include "game/support/GameWorld.h"
#include "game/support/SaveFiles.h"
#include "game/upgrades/Upgrade.h"
#include "game/upgrades/UpgradeData.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Upgrades {
namespace {

using Economy::PlayerResources;
using Persistence::PersistenceService;
using Testing::GameWorld;
using Values::AdditiveValueData;

// The entry at level n is start + step * n, so the cost line used below, 10 with a step of 10,
// asks 40 at level 3.
std::shared_ptr<AdditiveValueData> Line(double start, double step) {
    auto curve = std::make_shared<AdditiveValueData>();
    curve->initialValue = start;
    curve->initialAdditive = step;
    return curve;
}

// Values 50, 51, 52, ...; costs 10, 20, 30, ...
std::shared_ptr<UpgradeData> Data(std::string id, int maxLevel = 100) {
    auto data = std::make_shared<UpgradeData>();
    data->id = std::move(id);
    data->maxLevel = maxLevel;
    data->valuePerLevel = Line(50, 1);
    data->costPerLevel = Line(10, 10);
    return data;
}

// Levels are stored exactly as given, with no range check, which lets a test plant values such as
// -5 or the largest int.
void WriteLevels(GameWorld& game, std::map<std::string, int> levels) {
    auto record = std::make_shared<UpgradeService::SaveData>();
    record->NameToLevel = std::move(levels);
    Testing::WriteSaveFile(game, Testing::SaveWith(UpgradeService::UpgradeServiceSaveDataKey, record));
}

// The upgrade levels the save file holds, by upgrade name.
std::map<std::string, int> SavedLevels(GameWorld& game) {
    std::map<std::string, int> levels;
    // A missing entry makes at() throw, so a save without upgrade data fails the test instead of
    // looking like an empty map.
    const auto saved = Testing::ReadSaveFile(game).at("UpgradeServiceData").at("NameToLevel");
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        // The type tag sits among the level entries but is no upgrade, so it is skipped before the
        // conversion to int.
        if (it.key() != "$type") {
            levels[it.key()] = it.value().get<int>();
        }
    }
    return levels;
}

class UpgradeServiceTest : public ::testing::Test {
protected:
    // Kept out of a constructor so that a test can write a save file first. It may run again after
    // a restart, and it then fetches both pointers anew.
    void Build() {
        game.BuildGame();
        service = UpgradeService::GetInstance();
        resources = PlayerResources::GetInstance();
    }

    GameWorld game;
    // Not owned by the fixture, and null until Build has run, as is the pointer below.
    UpgradeService* service = nullptr;
    PlayerResources* resources = nullptr;
};

TEST_F(UpgradeServiceTest, OneUpgradePerNameAndInstanceNamesKeepThemApart) {
    Build();
    const auto data = Data("UpgradeData_U");
    const auto global = service->GetUpgrade(data);
    ASSERT_NE(global, nullptr);
    // An omitted instance name and an empty one lead to the same upgrade, whose name ends in
    // Global.
    EXPECT_EQ(service->GetUpgrade(data, ""), global);
    EXPECT_EQ(service->GetUpgrade(Data("UpgradeData_U")), global) << "the name decides, not the data object";

    const auto a = service->GetUpgrade(data, "A");
    const auto b = service->GetUpgrade(data, "B");
    EXPECT_NE(a, b);
    EXPECT_NE(a, global);
    EXPECT_EQ(service->GetUpgrade(data, "A"), a);
    EXPECT_EQ(UpgradeService::UpgradeName(*data, "A"), "UpgradeData_U-A");
    EXPECT_EQ(UpgradeService::UpgradeName(*data, ""), "UpgradeData_U-Global");

    // Three different levels are used so that two upgrades sharing one saved entry, or swapped
    // entries, would show in the map below.
    global->Level().SetValue(1);
    a->Level().SetValue(2);
    b->Level().SetValue(3);
    PersistenceService::GetInstance()->SaveGame();
    EXPECT_EQ(SavedLevels(game),
              (std::map<std::string, int>{
                  {"UpgradeData_U-A", 2}, {"UpgradeData_U-B", 3}, {"UpgradeData_U-Global", 1}}));
}

// A saved level reaches an upgrade when it is first requested. Entries nobody asks for must still
// be carried from one save to the next, or their progress would be lost.
TEST_F(UpgradeServiceTest, SavedLevelsAreRestoredOnFirstRequestAndKeptWhenNotRequested) {
    WriteLevels(game, {{"UpgradeData_U-Global", 3}, {"UpgradeData_Elsewhere-Global", 7}});
    Build();
    const auto upgrade = service->GetUpgrade(Data("UpgradeData_U"));
    EXPECT_EQ(upgrade->Level().Value(), 3);
    // At level 3 the value is 50 + 3 = 53 and the next level costs 10 + 3 * 10 = 40.
    EXPECT_EQ(upgrade->Value(), 53);
    EXPECT_EQ(upgrade->NextLevelCost(), 40);
    EXPECT_EQ(service->GetUpgrade(Data("UpgradeData_New"))->Level().Value(), 0);

    // The request above is enough to put the new upgrade into the save at level 0, although its
    // level was not changed.
    game.PauseAndRestart();
    EXPECT_EQ(SavedLevels(game), (std::map<std::string, int>{{"UpgradeData_Elsewhere-Global", 7},
                                                             {"UpgradeData_New-Global", 0},
                                                             {"UpgradeData_U-Global", 3}}));

    // A run that asks for none of them still writes every level back.
    Build();
    PersistenceService::GetInstance()->SaveGame();
    EXPECT_EQ(SavedLevels(game), (std::map<std::string, int>{{"UpgradeData_Elsewhere-Global", 7},
                                                             {"UpgradeData_New-Global", 0},
                                                             {"UpgradeData_U-Global", 3}}));
}

TEST_F(UpgradeServiceTest, MaxLevelAndAffordabilityAtTheirBoundaries) {
    Build();
    const auto upgrade = service->GetUpgrade(Data("UpgradeData_U", 3));
    struct Case {
        int level;
        bool isMax;
    };
    // Level 4 lies above the maximum of 3 and still counts as maximal, so the check must not be a
    // plain equality.
    for (const Case& c : std::vector<Case>{{0, false}, {2, false}, {3, true}, {4, true}}) {
        upgrade->Level().SetValue(c.level);
        EXPECT_EQ(UpgradeExtensions::IsMaxLevel(*upgrade), c.isMax) << "level " << c.level;
    }

    upgrade->Level().SetValue(2); // costs 30
    struct Money {
        double balance;
        bool affordable;
    };
    // A balance equal to the cost is enough: at level 2 the cost is 10 + 2 * 10 = 30, so 29 fails
    // and 30 passes.
    for (const Money& m : std::vector<Money>{{0, false}, {29, false}, {30, true}, {31, true}}) {
        resources->Money().SetValue(m.balance);
        EXPECT_EQ(UpgradeExtensions::CanAfford(*upgrade, *resources), m.affordable)
            << "balance " << m.balance;
    }
}

// The limits are 0 and the upgrade's own maximum. The maximum is known from the data passed to
// GetUpgrade, so the raw saved number can be held within range once that data is at hand.
TEST_F(UpgradeServiceTest, SavedLevelsOutsideTheUpgradesRangeAreHeldWithinIt) {
    WriteLevels(game, {{"UpgradeData_U-Global", 2147483647}, {"UpgradeData_V-Global", -5}});
    Build();
    const auto high = service->GetUpgrade(Data("UpgradeData_U", 30));
    const auto low = service->GetUpgrade(Data("UpgradeData_V", 30));
    EXPECT_EQ(high->Level().Value(), 30);
    EXPECT_TRUE(UpgradeExtensions::IsMaxLevel(*high));
    // A cost is still reported at the maximum level, 10 + 30 * 10 = 310, so callers have to ask
    // IsMaxLevel separately.
    EXPECT_EQ(high->NextLevelCost(), 310);
    EXPECT_EQ(low->Level().Value(), 0);
    EXPECT_EQ(low->Value(), 50);

    // Loading the same save again while the upgrades exist holds them within range too.
    PersistenceService::GetInstance()->LoadGame();
    // The test has not saved in between, so the load meets the same out-of-range numbers, this
    // time with the upgrade objects already present.
    EXPECT_EQ(high->Level().Value(), 30);
    EXPECT_EQ(low->Level().Value(), 0);
}

TEST_F(UpgradeServiceTest, LoadingASaveUpdatesExistingUpgradesInPlace) {
    Build();
    const auto global = service->GetUpgrade(Data("UpgradeData_U"));
    const auto perSection = service->GetUpgrade(Data("UpgradeData_U"), "MarketSectionData_S");
    const auto unsaved = service->GetUpgrade(Data("UpgradeData_V"));
    global->Level().SetValue(1);
    perSection->Level().SetValue(2);
    unsaved->Level().SetValue(5);
    // Reading the value here, before the load, makes sure that the 54 expected later is not the
    // answer already given for level 1.
    ASSERT_EQ(global->Value(), 51);
    // Declared before the subscription, so it outlives the callback that holds a reference to it.
    std::vector<int> seen;
    const Engine::Subscription watching =
        global->Level().Subscribe([&](const int& level) { seen.push_back(level); });

    WriteLevels(game, {{"UpgradeData_U-Global", 4}, {"UpgradeData_U-MarketSectionData_S", 0}});
    PersistenceService::GetInstance()->LoadGame();

    EXPECT_EQ(service->GetUpgrade(Data("UpgradeData_U")), global) << "the same object";
    // Subscribing delivers the current level 1 at once, and the load then reports 4 a single time
    // with no step in between.
    EXPECT_EQ(seen, (std::vector<int>{1, 4}));
    EXPECT_EQ(global->Value(), 54);
    EXPECT_EQ(global->NextLevelCost(), 50);
    // A saved 0 is a real entry and replaces the level 2 set above, unlike a missing entry, which
    // leaves the level alone.
    EXPECT_EQ(perSection->Level().Value(), 0);
    EXPECT_EQ(unsaved->Level().Value(), 5) << "no saved entry: the level stays";

    PersistenceService::GetInstance()->SaveGame();
    EXPECT_EQ(SavedLevels(game), (std::map<std::string, int>{{"UpgradeData_U-Global", 4},
                                                             {"UpgradeData_U-MarketSectionData_S", 0},
                                                             {"UpgradeData_V-Global", 5}}));
}

// Answers are remembered per level: changing the curves affects levels asked for the first time
// and leaves earlier answers as they were.
TEST_F(UpgradeServiceTest, CachedUpgradeKeepsEveryValueAlreadyAskedFor) {
    Build();
    const auto data = Data("UpgradeData_U");
    const auto upgrade = service->GetUpgrade(data);
    const auto askAt = [&](int level) {
        upgrade->Level().SetValue(level);
        return std::pair<double, double>(upgrade->Value(), upgrade->NextLevelCost());
    };
    EXPECT_EQ(askAt(0), (std::pair<double, double>(50, 10)));
    EXPECT_EQ(askAt(1), (std::pair<double, double>(51, 20)));
    // Level 5000 is far above the default maximum of 100, so setting a level directly is not held
    // within range. The value is 50 + 5000 and the cost 10 + 5000 * 10.
    EXPECT_EQ(askAt(5000), (std::pair<double, double>(5050, 50010)));

    // The two curves are changed in different ways, one replaced as an object and one edited in
    // place, and the remembered answers must withstand both.
    data->valuePerLevel = Line(500, 100);
    std::dynamic_pointer_cast<AdditiveValueData>(data->costPerLevel)->initialValue = 1000;

    EXPECT_EQ(askAt(0), (std::pair<double, double>(50, 10)));
    EXPECT_EQ(askAt(1), (std::pair<double, double>(51, 20)));
    EXPECT_EQ(askAt(5000), (std::pair<double, double>(5050, 50010)));
    // With the new curves level 2 gives 500 + 2 * 100 = 700 and costs 1000 + 2 * 10 = 1020.
    EXPECT_EQ(askAt(2), (std::pair<double, double>(700, 1020)))
        << "a level not asked before reads the new curves";
    EXPECT_EQ(askAt(6000), (std::pair<double, double>(600500, 61000)));
}

TEST_F(UpgradeServiceTest, BoughtLevelSurvivesARestart) {
    Build();
    resources->EarnMoney(100);
    auto upgrade = service->GetUpgrade(Data("UpgradeData_U", 5));

    ASSERT_FALSE(UpgradeExtensions::IsMaxLevel(*upgrade));
    ASSERT_TRUE(UpgradeExtensions::CanAfford(*upgrade, *resources));
    // The cost is read before the level goes up; read afterwards it would be 20, the price of the
    // following level, instead of 10.
    const double cost = upgrade->NextLevelCost();
    upgrade->Level().SetValue(upgrade->Level().Value() + 1);
    resources->Money().SetValue(resources->Money().Value() - cost);
    EXPECT_EQ(upgrade->Level().Value(), 1);
    EXPECT_EQ(resources->Money().Value(), 90);

    game.PauseAndRestart();
    Build();
    // The upgrade is requested again because the earlier pointer belongs to the game before the
    // restart. Both the level and the money left, 100 - 10 = 90, must come back from the save.
    upgrade = service->GetUpgrade(Data("UpgradeData_U", 5));
    EXPECT_EQ(upgrade->Level().Value(), 1);
    EXPECT_EQ(upgrade->Value(), 51);
    EXPECT_EQ(upgrade->NextLevelCost(), 20);
    EXPECT_EQ(resources->Money().Value(), 90);
}

} // namespace
} // namespace Larkspur::Upgrades
