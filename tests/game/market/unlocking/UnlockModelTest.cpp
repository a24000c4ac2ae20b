/*
 * Checks the rules for opening and improving parts of the market: the level a player needs, the
 * unlocked flag that is kept as an upgrade, and the upgrades of a section. Tests that work with
 * upgrades build the game first, since the upgrade service has to exist before an unlock state or
 * a section's upgrades are set up. Settings and section data are plain values and are tested
 * without a game.
 */
#include "game/market/MarketSectionData.h"
#include "game/market/MarketSectionUpgrades.h"
#include "game/market/unlocking/UnlockUpgradeData.h"
#include "game/support/GameWorld.h"
#include "game/upgrades/UpgradeService.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;
using namespace Larkspur::Market;
using Larkspur::Testing::GameWorld;

TEST(UnlockSettingsTest, RewardActionUnlocksOneLevelEarlierByDefault) {
    Unlocking::UnlockSettings settings;
    settings.requiredLevel = 5;
    EXPECT_EQ(settings.RequiredLevel(), 5);
    EXPECT_EQ(settings.RequirementLevelWithAd(), 4);
    const Unlocking::UnlockSettings defaults;
    EXPECT_EQ(defaults.requiredLevel, 0);
    EXPECT_EQ(defaults.requirementReductionWithAd, 1);
}

TEST(UnlockStateTest, OneLevelUpgradeFreeAtEveryLevelAndSavedWithTheOthers) {
    GameWorld game;
    game.BuildGame();
    Unlocking::UnlockState state;
    state.Initialize("CashDeskData_desk", false);
    auto& upgrade = *state.UnlockUpgrade();
    EXPECT_FALSE(state.Unlocked().Value());
    // Level 7 lies past the single level of this upgrade and still has to give a zero value and a
    // zero cost.
    for (int level : {0, 1, 7}) {
        upgrade.Level().SetValue(level);
        EXPECT_EQ(upgrade.Value(), 0);
        EXPECT_EQ(upgrade.NextLevelCost(), 0);
    }
    // The level drives the unlocked flag, so it goes back to 0 for the subscription to begin with
    // false. The second Unlock then changes nothing and adds no entry to the list.
    upgrade.Level().SetValue(0);
    std::vector<bool> seen;
    auto subscription = state.Unlocked().Subscribe([&](const bool& unlocked) { seen.push_back(unlocked); });
    state.Unlock();
    state.Unlock();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    game.PauseAndRestart();
    game.BuildGame();
    // A new state under the same id can only come up unlocked through what was saved, because the
    // flag passed to Initialize is false.
    Unlocking::UnlockState restored;
    restored.Initialize("CashDeskData_desk", false);
    EXPECT_TRUE(restored.Unlocked().Value()) << "restored from the upgrade service's record";
    Unlocking::UnlockState automatic;
    automatic.Initialize("CashDeskData_other", true);
    EXPECT_TRUE(automatic.Unlocked().Value());
}

TEST(MarketSectionUpgradesTest, UpgradesArePerSectionAndByType) {
    GameWorld game;
    game.BuildGame();
    auto curve = std::make_shared<Upgrades::Values::ConstValueData>();
    auto definition = std::make_shared<Upgrades::UpgradeData>();
    definition->id = "UpgradeData_shared";
    definition->valuePerLevel = curve;
    definition->costPerLevel = curve;
    // Each call makes separate section data around the one shared definition, so the section id is
    // what tells bakery upgrades from grocer upgrades.
    const auto makeSection = [&](std::string id) {
        auto data = std::make_shared<MarketSectionData>();
        data->id = std::move(id);
        data->earningsUpgrade.upgradeData = definition;
        data->speedUpgrade.upgradeData = definition;
        data->customerCountUpgrade.upgradeData = definition;
        return data;
    };
    auto bakeryData = makeSection("MarketSectionData_bakery");
    auto grocerData = makeSection("MarketSectionData_grocer");
    auto& service = *Upgrades::UpgradeService::GetInstance();
    MarketSectionUpgrades bakery(*bakeryData, service);
    MarketSectionUpgrades grocer(*grocerData, service);

    EXPECT_EQ(&bakery.GetUpgradeByType(SectionUpgradeType::Speed), &bakery.SpeedUpgrade());
    EXPECT_EQ(&bakery.GetUpgradeByType(SectionUpgradeType::Earnings), &bakery.EarningUpgrade());
    EXPECT_EQ(&bakery.GetUpgradeByType(SectionUpgradeType::CustomerCount), &bakery.CustomerCountUpgrade());
    EXPECT_NE(&bakery.SpeedUpgrade(), &grocer.SpeedUpgrade()) << "same definition, two sections";
    // One definition for all three of a section's upgrades names them alike: they are one upgrade.
    EXPECT_EQ(&bakery.SpeedUpgrade(), &bakery.EarningUpgrade());
    // The cast makes a value outside the enumeration. A try block serves here because the message
    // is checked as well as the exception's type; an exception of an unrelated type would escape
    // and fail the test.
    try {
        bakery.GetUpgradeByType(static_cast<SectionUpgradeType>(7));
        ADD_FAILURE() << "an unknown type was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown section upgrade type: 7");
    }
}

TEST(MarketSectionDataTest, DefaultsOfAnUnauthoredSection) {
    const MarketSectionData data;
    EXPECT_EQ(data.priceMultiplier.Value(), 1);
    EXPECT_EQ(data.unlockSettings.requiredLevel, 0);
    EXPECT_EQ(data.unlockSettings.requirementReductionWithAd, 1);
    EXPECT_FALSE(data.isUnlockedAutomatically);
}

} // namespace
