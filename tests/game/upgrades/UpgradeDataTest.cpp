/*
 * Checks how upgrade data hands out its id, maximum level and its value and cost curves, and how a
 * selector resolves either to the shared asset or to a scaled copy. The helpers build a base whose
 * numbers are easy to multiply by hand and sample a curve level by level. Several tests change the
 * base or a multiplier after the derived object exists, which pins down when such a change becomes
 * visible. Curves are fetched again after a change, and the checks cover those newly fetched
 * curves.
 */
#include "game/upgrades/UpgradeData.h"

#include "game/upgrades/UpgradeDataSelector.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Larkspur::Upgrades {
namespace {

using Values::AdditiveValueData;
using Values::IUpgradedValueData;
using Values::UpgradedValueExtensions;

// Samples levels 0 to count - 1, one request per level. The curve is dereferenced, so it must not
// be null, which it is on data that has not been given its curves.
std::vector<double> Entries(const std::shared_ptr<const IUpgradedValueData>& curve, int count) {
    std::vector<double> entries;
    for (int level = 0; level < count; ++level) {
        entries.push_back(UpgradedValueExtensions::GetNextLevelValue(*curve, level));
    }
    return entries;
}

// The entry at level n is start + step * n, so Line(10, 10) gives 30 at level 2, and a step of 0
// gives a flat curve. Rounding stays at the curve's defaults, which whole numbers pass through
// unchanged.
std::shared_ptr<AdditiveValueData> Line(double start, double step) {
    auto curve = std::make_shared<AdditiveValueData>();
    curve->initialValue = start;
    curve->initialAdditive = step;
    return curve;
}

// Values 50, 51, 52, ...; costs 10, 20, 30, ...
std::shared_ptr<UpgradeData> BaseData(std::string id, int maxLevel) {
    auto data = std::make_shared<UpgradeData>();
    data->id = std::move(id);
    data->maxLevel = maxLevel;
    data->valuePerLevel = Line(50, 1);
    data->costPerLevel = Line(10, 10);
    return data;
}

TEST(UpgradeDataTest, NewAssetsHaveTheirAuthoringDefaults) {
    UpgradeData data;
    // Together with the next check this also requires a 32-bit int, since the literal and INT_MAX
    // must be the same number.
    EXPECT_EQ(data.MaxLevel(), 2147483647);
    EXPECT_EQ(data.MaxLevel(), INT_MAX);
    EXPECT_EQ(data.ValuePerLevel(), nullptr);
    EXPECT_EQ(data.CostPerLevel(), nullptr);

    DerivedUpgradeData derived;
    EXPECT_EQ(derived.valueMultiplier, 1);
    EXPECT_EQ(derived.costMultiplier, 1);

    UpgradeDataSelector selector;
    EXPECT_EQ(selector.dataType, UpgradeDataType::Original);
    EXPECT_EQ(selector.valueMultiplier.Value(), 1);
    EXPECT_EQ(selector.costMultiplier.Value(), 1);
}

// Expected entries are base entries times the multiplier: values 50, 51, 52 doubled, and costs 10,
// 20, 30 tripled. The maximum level comes from the base unscaled.
TEST(UpgradeDataTest, DerivedDataScalesTheBaseCurvesUnderItsOwnId) {
    auto base = BaseData("UpgradeData_base", 12);
    DerivedUpgradeData derived;
    derived.id = "DerivedUpgradeData_own";
    derived.baseUpgradeData = base;
    derived.valueMultiplier = 2;
    derived.costMultiplier = 3;

    EXPECT_EQ(derived.Id(), "DerivedUpgradeData_own");
    EXPECT_EQ(derived.MaxLevel(), 12);
    EXPECT_EQ(Entries(derived.ValuePerLevel(), 3), (std::vector<double>{100, 102, 104}));
    EXPECT_EQ(Entries(derived.CostPerLevel(), 3), (std::vector<double>{30, 60, 90}));

    // Base and multipliers are read again at every call.
    base->maxLevel = 4;
    // A flat 7 doubled gives 14 at both sampled levels. The cost curve itself is kept and just its
    // multiplier changes, so 10, 20, 30 become 5, 10, 15.
    base->valuePerLevel = Line(7, 0);
    derived.costMultiplier = 0.5;
    EXPECT_EQ(derived.MaxLevel(), 4);
    EXPECT_EQ(Entries(derived.ValuePerLevel(), 2), (std::vector<double>{14, 14}));
    EXPECT_EQ(Entries(derived.CostPerLevel(), 3), (std::vector<double>{5, 10, 15}));
}

// The comparison is between pointers, so an equal copy would not pass. The multiplier of 4 is set
// to show that this mode ignores it: the first value stays 50 instead of becoming 200.
TEST(UpgradeDataTest, OriginalSelectorHandsOutTheVeryAssetToEveryOwner) {
    UpgradeDataSelector selector;
    selector.upgradeData = BaseData("UpgradeData_shared", 5);
    selector.valueMultiplier = Orlo::Modules::ReferenceVariables::DoubleVariable(4.0); // not used
    for (const char* owner : {"MarketSectionData_a", "CashDeskData_b", ""}) {
        SCOPED_TRACE(owner);
        const auto data = selector.GetUpgradeData(owner);
        EXPECT_EQ(data, selector.upgradeData);
        EXPECT_EQ(data->Id(), "UpgradeData_shared");
        EXPECT_EQ(Entries(data->ValuePerLevel(), 1), std::vector<double>{50});
    }
}

TEST(UpgradeDataTest, DerivedSelectorRefreshesOneCopyForTheLastOwner) {
    auto multiplierAsset = std::make_shared<Orlo::Modules::ReferenceVariables::DoubleReference>();
    // The initial value is set before OnAfterLoad runs, and the first entry of 75 = 50 * 1.5 shows
    // that the selector then reads it through the reference.
    multiplierAsset->initialValue = 1.5;
    multiplierAsset->OnAfterLoad();

    UpgradeDataSelector selector;
    selector.dataType = UpgradeDataType::DerivedFromExisting;
    selector.upgradeData = BaseData("UpgradeData_U", 9);
    selector.valueMultiplier.isReferenced = true;
    selector.valueMultiplier.refValue = multiplierAsset;
    selector.costMultiplier = Orlo::Modules::ReferenceVariables::DoubleVariable(2.0);

    // The id joins the owner, an underscore and the base's id. The value multiplier comes from the
    // referenced asset and the cost multiplier from the variable's own number.
    const auto first = selector.GetUpgradeData("CashDeskData_D");
    EXPECT_EQ(first->Id(), "CashDeskData_D_UpgradeData_U");
    EXPECT_EQ(first->MaxLevel(), 9);
    EXPECT_EQ(Entries(first->ValuePerLevel(), 3), (std::vector<double>{75, 76.5, 78}));
    EXPECT_EQ(Entries(first->CostPerLevel(), 3), (std::vector<double>{20, 40, 60}));

    multiplierAsset->SetValue(3);
    // The second request rewrites the object that the first caller still holds: both its id and
    // its values change, from 50 * 1.5 = 75 to 50 * 3 = 150. A caller therefore cannot keep the
    // result as a snapshot for its own owner.
    const auto second = selector.GetUpgradeData("CashDeskData_E");
    EXPECT_EQ(second, first) << "one copy per selector";
    EXPECT_EQ(first->Id(), "CashDeskData_E_UpgradeData_U");
    // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so this line also checks
    // the concrete type.
    EXPECT_EQ(dynamic_cast<NestedDerivedUpgradeData&>(*first).InstanceId(), "CashDeskData_E");
    EXPECT_EQ(Entries(first->ValuePerLevel(), 3), (std::vector<double>{150, 153, 156}));
    EXPECT_EQ(Entries(first->CostPerLevel(), 1), std::vector<double>{20});
}

// UpdateData is called once, yet later edits to the base show through: the replaced cost curve is
// a flat 1, which the kept multiplier of 3 turns into 3, 3.
TEST(UpgradeDataTest, NestedDerivedDataFollowsItsBaseAtEveryCall) {
    auto base = BaseData("UpgradeData_U", 9);
    NestedDerivedUpgradeData nested;
    nested.UpdateData(base, "MarketSectionData_S", 2, 3);
    EXPECT_EQ(nested.Id(), "MarketSectionData_S_UpgradeData_U");
    EXPECT_EQ(Entries(nested.ValuePerLevel(), 3), (std::vector<double>{100, 102, 104}));
    EXPECT_EQ(Entries(nested.CostPerLevel(), 3), (std::vector<double>{30, 60, 90}));

    base->maxLevel = 3;
    base->costPerLevel = Line(1, 0);
    EXPECT_EQ(nested.MaxLevel(), 3);
    EXPECT_EQ(Entries(nested.CostPerLevel(), 2), (std::vector<double>{3, 3}));
}

} // namespace
} // namespace Larkspur::Upgrades
