/*
 * Checks the curves that turn an upgrade level into a number: constant, additive, multiplied, and
 * derived ones that scale a base. Small builders assemble curves, and tables of hand-worked
 * numbers pin growth, rounding, overrides, range sums and the messages for duplicate levels. A
 * plain level-by-level walk then acts as a second opinion on hundreds of random curves. That walk
 * calls the same rounding function as the tables, so rounding errors have to be caught by the
 * rounding table. Comparisons of doubles are exact throughout.
 */
#include "game/upgrades/values/UpgradedValueData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Larkspur::Upgrades::Values {
namespace {

// The first count entries, each asked for alone, as every caller in the game asks.
std::vector<double> Entries(const IUpgradedValueData& curve, int count) {
    std::vector<double> entries;
    for (int level = 0; level < count; ++level) {
        entries.push_back(UpgradedValueExtensions::GetNextLevelValue(curve, level));
    }
    return entries;
}

// A missing optional clears the flag and stores a 0 that is not applied, whereas passing 0 sets
// the flag and really applies it. AdditiveOverride(2, 100, nullopt) sets the value at level 2 and
// keeps the current increment.
AdditiveValueSetting AdditiveOverride(int level, std::optional<double> value,
                                      std::optional<double> additive) {
    AdditiveValueSetting setting;
    setting.level = level;
    setting.overrideValue = value.has_value();
    setting.value = value.value_or(0);
    setting.overrideAdditive = additive.has_value();
    setting.additive = additive.value_or(0);
    return setting;
}

// Works like the additive form, with a factor in place of the increment: an absent factor leaves
// the current one in force.
MultipliedValueSetting MultipliedOverride(int level, std::optional<double> value,
                                          std::optional<double> multiplier) {
    MultipliedValueSetting setting;
    setting.level = level;
    setting.overrideValue = value.has_value();
    setting.value = value.value_or(0);
    setting.overrideMultiplier = multiplier.has_value();
    setting.multiplier = multiplier.value_or(0);
    return setting;
}

UpgradedValueSetting ValueOverride(int level, double value) {
    UpgradedValueSetting setting;
    setting.level = level;
    setting.overrideValue = true;
    setting.value = value;
    return setting;
}

// The overrides are stored in the order given, without sorting or removing repeats, which the
// tests on order and duplicates depend on.
std::shared_ptr<AdditiveValueData> Additive(double initial, double additive, ValueRounding rounding,
                                            double precision,
                                            std::vector<AdditiveValueSetting> overrides = {}) {
    auto curve = std::make_shared<AdditiveValueData>();
    curve->initialValue = initial;
    curve->initialAdditive = additive;
    curve->valueRounding = rounding;
    curve->roundingPrecision = precision;
    curve->customLevelSettings = std::move(overrides);
    return curve;
}

std::shared_ptr<MultipliedValueData> Multiplied(double initial, double multiplier, ValueRounding rounding,
                                                double precision,
                                                std::vector<MultipliedValueSetting> overrides = {}) {
    auto curve = std::make_shared<MultipliedValueData>();
    curve->initialValue = initial;
    curve->initialMultiplier = multiplier;
    curve->valueRounding = rounding;
    curve->roundingPrecision = precision;
    curve->customLevelSettings = std::move(overrides);
    return curve;
}

// No rounding is involved here. An override replaces the value from its level onward, so 100 with
// 250 at level 3 reads 100, 100, 100, 250, 250.
std::shared_ptr<ConstValueData> Const(double value, std::vector<UpgradedValueSetting> overrides = {}) {
    auto curve = std::make_shared<ConstValueData>();
    curve->value = value;
    curve->customLevelSettings = std::move(overrides);
    return curve;
}

TEST(UpgradedValueDataTest, CurvesGrowRoundAndApplyOverridesLevelByLevel) {
    struct Case {
        const char* what;
        std::shared_ptr<const IUpgradedValueData> curve;
        std::vector<double> entries;
    };
    // Rounding feeds the next level, not just the displayed number: 1000 grows to 1500, then 2250
    // becomes 2200, and 2200 * 1.5 gives 3300. With the multiplied defaults 50 * 1.05 = 52.5
    // floors to 0 and stays there. A rate replaced at level 4 first shows at level 5: 110, then
    // 110 + 50 = 160.
    const std::vector<Case> cases = {
        {"additive with the defaults (50, +1, floor to 1)",
         std::make_shared<AdditiveValueData>(),
         {50, 51, 52, 53}},
        {"multiplied with the defaults (50, x1.05, floor to 100)",
         std::make_shared<MultipliedValueData>(),
         {50, 0, 0, 0, 0}},
        {"multiplied 1000, x1.5, floor to 100",
         Multiplied(1000, 1.5, ValueRounding::Floor, 100),
         {1000, 1500, 2200, 3300, 4900, 7300}},
        {"additive 10, +5, no rounding, value at 2 and increment at 4",
         Additive(10, 5, ValueRounding::None, 1,
                  {AdditiveOverride(2, 100, std::nullopt), AdditiveOverride(4, std::nullopt, 50)}),
         {10, 15, 100, 105, 110, 160, 210}},
        {"const 100 with a value at 3", Const(100, {ValueOverride(3, 250)}), {100, 100, 100, 250, 250}},
        {"overrides listed out of level order",
         Additive(10, 5, ValueRounding::None, 1,
                  {AdditiveOverride(4, std::nullopt, 50), AdditiveOverride(2, 100, std::nullopt)}),
         {10, 15, 100, 105, 110, 160, 210}},
        {"an authored value is used unrounded, the next entry is rounded",
         Additive(10.7, 1, ValueRounding::Floor, 1, {AdditiveOverride(2, 20.5, std::nullopt)}),
         {10.7, 11, 20.5, 21}},
        {"a multiplier and a value replaced at the same level",
         Multiplied(100, 2, ValueRounding::None, 1, {MultipliedOverride(2, 10, 3)}),
         {100, 200, 10, 30, 90}},
        {"an override without a flag set changes nothing",
         Multiplied(100, 2, ValueRounding::None, 1, {MultipliedOverride(1, std::nullopt, std::nullopt)}),
         {100, 200, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Entries(*c.curve, static_cast<int>(c.entries.size())), c.entries);
        // The range sum has to equal the single entries added from the lowest level up, so asking
        // once for many levels and many times for one level agree.
        double total = 0;
        for (double entry : c.entries) {
            total += entry;
        }
        EXPECT_EQ(c.curve->CalculateValueSum(0, static_cast<int>(c.entries.size())), total);
    }
}

TEST(UpgradedValueDataTest, SumCoversStartingLevelUpToButNotIncludingTargetLevel) {
    const auto curve =
        Additive(10, 5, ValueRounding::None, 1,
                 {AdditiveOverride(2, 100, std::nullopt), AdditiveOverride(4, std::nullopt, 50)});
    // entries 10, 15, 100, 105, 110, 160, 210
    struct Case {
        int from;
        int to;
        double sum;
    };
    // The range is half open: from 2 to 5 adds levels 2, 3 and 4. Empty and reversed ranges give
    // 0, and levels below 0 contribute nothing, so -2 to 1 yields just the 10 of level 0.
    const std::vector<Case> cases = {
        {3, 3, 0},  {0, 0, 0},   {0, 3, 10 + 15 + 100}, {2, 5, 100 + 105 + 110}, {6, 7, 210}, {5, 3, 0},
        {0, -1, 0}, {-2, 1, 10}, {-5, -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(curve->CalculateValueSum(c.from, c.to), c.sum) << "from " << c.from << " to " << c.to;
    }
    EXPECT_EQ(Const(7)->CalculateValueSum(0, 0), 0);
    EXPECT_EQ(Multiplied(1000, 1.5, ValueRounding::Floor, 100)->CalculateValueSum(0, 3), 1000 + 1500 + 2200);
}

// The entry for a level is the sum from level to level + 1, and at the largest int that addition
// would overflow, which is undefined for signed numbers. The expected answer there is 0. The
// smallest int also gives 0, as negative levels have no entries.
TEST(UpgradedValueDataTest, NextLevelValueAtTheLastIntHasNoNextLevel) {
    const auto curve = Additive(10, 5, ValueRounding::None, 1, {});
    EXPECT_EQ(UpgradedValueExtensions::GetNextLevelValue(*curve, std::numeric_limits<int>::max()), 0);
    EXPECT_EQ(UpgradedValueExtensions::GetNextLevelValue(*curve, std::numeric_limits<int>::min()), 0);
    EXPECT_EQ(UpgradedValueExtensions::GetNextLevelValue(*curve, 2), 20);
}

TEST(UpgradedValueDataTest, RoundValueRoundsToMultiplesOfTheStep) {
    struct Case {
        ValueRounding rounding;
        double value;
        double roundTo;
        double expected;
    };
    // Halves go to the even multiple: 2.5 gives 2, 3.5 gives 4, and 250 in steps of 100 gives 200.
    // Floor moves towards negative infinity, so -1 becomes -100. A step of 0 yields 0 in the three
    // rounding modes, while None and an unknown mode return the value as it is, whatever the step.
    const std::vector<Case> cases = {
        {ValueRounding::Round, 2.5, 1, 2},
        {ValueRounding::Round, 3.5, 1, 4},
        {ValueRounding::Round, -2.5, 1, -2},
        {ValueRounding::Round, 2.6, 1, 3},
        {ValueRounding::Round, 250, 100, 200},
        {ValueRounding::Round, 350, 100, 400},
        {ValueRounding::Floor, 149, 100, 100},
        {ValueRounding::Floor, -1, 100, -100},
        {ValueRounding::Ceil, 101, 100, 200},
        {ValueRounding::Ceil, 100, 100, 100},
        {ValueRounding::Floor, 0.75, 0.5, 0.5},
        {ValueRounding::Floor, 7, 0, 0},
        {ValueRounding::Ceil, 7, 0, 0},
        {ValueRounding::Round, 7, 0, 0},
        {ValueRounding::None, 7, 0, 7},
        {ValueRounding::None, 7.25, 100, 7.25},
        {static_cast<ValueRounding>(9), 7.25, 100, 7.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValueRoundingExtensions::RoundValue(c.rounding, c.value, c.roundTo), c.expected)
            << "rounding " << static_cast<int>(c.rounding) << " of " << c.value << " to " << c.roundTo;
    }
}

TEST(UpgradedValueDataTest, FirstOverrideOfALevelWinsAndValidationNamesTheLevel) {
    const std::string message =
        "A level can only be defined once. The following levels are defined multiple times:\n2";
    // A marker that shows whether validation wrote a message. It is reset before the next curve so
    // that a leftover text cannot satisfy a later check.
    std::string msg = "untouched";

    const auto additive =
        Additive(10, 5, ValueRounding::None, 1, {AdditiveOverride(2, 100, 1), AdditiveOverride(2, 999, 50)});
    // Duplicates do not stop evaluation. The first entry supplies both the 100 and the increment
    // of 1, giving 101 at level 3; the second would have given 999 and then 1049.
    EXPECT_EQ(Entries(*additive, 4), (std::vector<double>{10, 15, 100, 101}));
    EXPECT_FALSE(additive->ValidateCustomSettings(msg));
    EXPECT_EQ(msg, message);

    msg = "untouched";
    const auto multiplied = Multiplied(10, 2, ValueRounding::None, 1,
                                       {MultipliedOverride(2, 100, 3), MultipliedOverride(2, 999, 10)});
    // Here the first factor of 3 applies, so 100 is followed by 300, not by 1000.
    EXPECT_EQ(Entries(*multiplied, 4), (std::vector<double>{10, 20, 100, 300}));
    EXPECT_FALSE(multiplied->ValidateCustomSettings(msg));
    EXPECT_EQ(msg, message);

    msg = "untouched";
    const auto constant = Const(10, {ValueOverride(2, 100), ValueOverride(2, 999)});
    EXPECT_EQ(Entries(*constant, 4), (std::vector<double>{10, 10, 100, 100}));
    EXPECT_FALSE(constant->ValidateCustomSettings(msg));
    EXPECT_EQ(msg, message);
}

TEST(UpgradedValueDataTest, ValidationListsEachDuplicatedLevelOnceInOrderOfFirstMention) {
    // The values are all 1 because validation looks at the level numbers alone, and the list keeps
    // the order in which the levels are given.
    const auto settingsAt = [](std::vector<int> levels) {
        std::vector<UpgradedValueSetting> settings;
        for (int level : levels) {
            settings.push_back(ValueOverride(level, 1));
        }
        return settings;
    };
    const std::string prefix =
        "A level can only be defined once. The following levels are defined multiple times:\n";
    struct Case {
        std::vector<int> levels;
        bool valid;
        std::string msg;
    };
    // A level given three times is still listed once, as in 5, 2, 5, 2, 2, which reports "5, 2".
    // Negative levels are checked for repeats too, and valid or empty lists leave the message
    // untouched.
    const std::vector<Case> cases = {
        {{2, 5, 2, 5, 7}, false, prefix + "2, 5"},
        {{5, 2, 5, 2, 2}, false, prefix + "5, 2"},
        {{7, 3, 3, 3}, false, prefix + "3"},
        {{-1, -1, 0}, false, prefix + "-1"},
        {{1, 2, 3}, true, "untouched"},
        {{}, true, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        std::string msg = "untouched";
        // The static check and the curve's own method are fed the same settings and must agree on
        // both the result and the text.
        EXPECT_EQ(UpgradedValueData::ValidateCustomLevelSettings(settingsAt(c.levels), msg), c.valid);
        EXPECT_EQ(msg, c.msg);
        msg = "untouched";
        EXPECT_EQ(Const(1, settingsAt(c.levels))->ValidateCustomSettings(msg), c.valid);
        EXPECT_EQ(msg, c.msg);
    }
}

TEST(UpgradedValueDataTest, DerivedCurveScalesTheRoundedSumOfItsBase) {
    DerivedUpgradedValueData derived;
    EXPECT_EQ(derived.CalculateValueSum(0, 3), 0) << "no base yet";

    derived.UpdateBaseData(std::make_shared<AdditiveValueData>(), 2);
    // The default base gives 50, 51, 52, doubled to 100, 102, 104; their sum is 306, twice the
    // base's 153.
    EXPECT_EQ(Entries(derived, 3), (std::vector<double>{100, 102, 104}));
    EXPECT_EQ(derived.CalculateValueSum(0, 3), 306);

    // The base rounds to 100 first; the scaled entries are not rounded again.
    derived.UpdateBaseData(Multiplied(1000, 1.5, ValueRounding::Floor, 100), 0.5);
    // The second UpdateBaseData replaces both base and multiplier. The base entries 1000, 1500 and
    // 2200 are halved, and 750, which is no multiple of 100, shows that the result is not rounded
    // again.
    EXPECT_EQ(Entries(derived, 3), (std::vector<double>{500, 750, 1100}));
}

// The evaluation as designed, written the plain way: walk the levels from 0 and, at each level,
// search the override list from its start (the first match wins).
struct ReferenceCurve {
    // The random test casts the numbers 0 to 2 to this enum, so a new kind needs that range
    // widened along with a branch in Sum and Build.
    enum class Kind { Const, Additive, Multiplied } kind;
    double initialValue;
    double rate; // increment or factor; unused by Const
    ValueRounding rounding;
    double precision;
    struct Override {
        int level;
        bool overrideValue;
        double value;
        bool overrideRate;
        double rate;
    };
    // Order matters: when a level occurs twice the earlier entry wins, so the list must not be
    // sorted or cleaned of repeats.
    std::vector<Override> overrides;

    // Adds the entries from startingLevel up to but not including targetLevel. For 10 with +5 and
    // a value of 100 at level 2, Sum(1, 3) walks 10, 15, 100 and returns 15 + 100 = 115.
    double Sum(int startingLevel, int targetLevel) const {
        if (targetLevel < 1) {
            return 0;
        }
        double value = initialValue;
        double currentRate = rate;
        double sum = 0;
        // The walk starts at 0 even for a later startingLevel, because a level's value depends on
        // the growth, rounding and overrides of the levels before it.
        for (int i = 0; i < targetLevel; ++i) {
            // Overrides are applied before the level is counted, so a replaced value appears at
            // its own level, while a replaced rate first acts in the growth step below.
            for (const Override& o : overrides) {
                if (o.level == i) {
                    if (o.overrideRate && kind != Kind::Const) {
                        currentRate = o.rate;
                    }
                    if (o.overrideValue) {
                        value = o.value;
                    }
                    // Ends the search at the first match even if neither flag was set, so an entry
                    // without effect still hides a later one for the same level.
                    break;
                }
            }
            // A negative startingLevel passes from level 0 on, so it adds the same entries as a
            // start at 0.
            if (i >= startingLevel) {
                sum += value;
            }
            // Prepares the value for the next level. After the last level this result is
            // discarded, and Const has no growth step, so its value changes through overrides
            // alone.
            if (kind == Kind::Additive) {
                value = ValueRoundingExtensions::RoundValue(rounding, value + currentRate, precision);
            } else if (kind == Kind::Multiplied) {
                value = ValueRoundingExtensions::RoundValue(rounding, value * currentRate, precision);
            }
        }
        return sum;
    }

    // Makes the real curve that corresponds to this description. Overrides are copied one for one
    // in their order, including repeats and entries with no flag set, so that both sides evaluate
    // the same input.
    std::shared_ptr<IUpgradedValueData> Build() const {
        switch (kind) {
        case Kind::Const: {
            // The rate, rounding and precision are dropped for a constant, matching Sum, which
            // does not use them for this kind.
            auto curve = Const(initialValue);
            for (const Override& o : overrides) {
                UpgradedValueSetting s;
                s.level = o.level;
                s.overrideValue = o.overrideValue;
                s.value = o.value;
                curve->customLevelSettings.push_back(s);
            }
            return curve;
        }
        case Kind::Additive: {
            auto curve = Additive(initialValue, rate, rounding, precision);
            for (const Override& o : overrides) {
                AdditiveValueSetting s;
                s.level = o.level;
                s.overrideValue = o.overrideValue;
                s.value = o.value;
                s.overrideAdditive = o.overrideRate;
                s.additive = o.rate;
                curve->customLevelSettings.push_back(s);
            }
            return curve;
        }
        case Kind::Multiplied: {
            auto curve = Multiplied(initialValue, rate, rounding, precision);
            for (const Override& o : overrides) {
                MultipliedValueSetting s;
                s.level = o.level;
                s.overrideValue = o.overrideValue;
                s.value = o.value;
                s.overrideMultiplier = o.overrideRate;
                s.multiplier = o.rate;
                curve->customLevelSettings.push_back(s);
            }
            return curve;
        }
        }
        // The three kinds return above, so null could come only from a number outside the enum.
        return nullptr;
    }
};

TEST(UpgradedValueDataTest, IndexedEvaluationMatchesThePlainWalkOnRandomCurves) {
    // A fixed seed makes a failing curve number reproducible with the same standard library; the
    // way a distribution maps the generator's output may differ between libraries. Adding or
    // reordering draws changes the curves that follow.
    std::mt19937 random(20260601);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::vector<double> factors = {0.5, 0.9, 1, 1.05, 1.5, 2, 3};
    // The 0 is deliberate input: with a rounding mode in force it turns the entries after the
    // first into 0 until an override sets a new value.
    const std::vector<double> precisions = {0, 0.5, 1, 10, 100};
    int comparisons = 0;
    for (int n = 0; n < 600; ++n) {
        ReferenceCurve ref;
        ref.kind = static_cast<ReferenceCurve::Kind>(uniform(0, 2));
        ref.initialValue = uniform(-50, 2000);
        ref.rounding = static_cast<ValueRounding>(uniform(0, 3));
        ref.precision = precisions[static_cast<std::size_t>(uniform(0, 4))];
        // The index limits in the draws match the tables, seven factors and five precisions, so
        // they have to change together with the lists.
        ref.rate = ref.kind == ReferenceCurve::Kind::Multiplied
                       ? factors[static_cast<std::size_t>(uniform(0, 6))]
                       : uniform(-20, 60);
        const int length = uniform(1, 40);
        const int overrideCount = uniform(0, 10);
        for (int k = 0; k < overrideCount; ++k) {
            ReferenceCurve::Override o;
            // Mostly in range; some negative, some beyond the curve's end, some repeating a level.
            const int pick = uniform(0, 9);
            if (pick == 0) {
                o.level = uniform(-5, -1);
            } else if (pick == 1) {
                // An override at exactly length still matters, since the loop below asks for that
                // level too; those further out mostly check that distant entries leave earlier
                // levels alone.
                o.level = uniform(length, length + 20);
            } else if (pick <= 3 && !ref.overrides.empty()) {
                // Copies the level of an existing override to create a duplicate. With an empty
                // list there is nothing to copy, so the choice falls through to a level within
                // range.
                o.level = ref.overrides[static_cast<std::size_t>(
                                            uniform(0, static_cast<int>(ref.overrides.size()) - 1))]
                              .level;
            } else {
                o.level = uniform(0, length - 1);
            }
            // Each flag is drawn separately, so an override may change the value, the rate, both
            // or neither.
            o.overrideValue = uniform(0, 1) == 1;
            o.value = uniform(0, 5000);
            o.overrideRate = uniform(0, 1) == 1;
            o.rate = ref.kind == ReferenceCurve::Kind::Multiplied
                         ? factors[static_cast<std::size_t>(uniform(0, 6))]
                         : uniform(-20, 60);
            ref.overrides.push_back(o);
        }
        const auto curve = ref.Build();
        // Runs one step past both ends: -1 has no entry and must give 0, and length checks that
        // the curve goes on beyond the nominal end.
        for (int level = -1; level <= length; ++level) {
            ASSERT_EQ(UpgradedValueExtensions::GetNextLevelValue(*curve, level), ref.Sum(level, level + 1))
                << "curve " << n << " level " << level;
            ++comparisons;
        }
        for (int k = 0; k < 5; ++k) {
            // The two ends are drawn independently, so reversed, empty and partly negative ranges
            // occur as well as ordinary ones.
            const int from = uniform(-3, length + 2);
            const int to = uniform(-3, length + 2);
            ASSERT_EQ(curve->CalculateValueSum(from, to), ref.Sum(from, to))
                << "curve " << n << " from " << from << " to " << to;
            ++comparisons;
        }
    }
    // Guards against the loops quietly shrinking. A curve yields length + 2 single entries and 5
    // ranges, so 600 curves give at least 600 * 8 = 4800 comparisons and, at an average length of
    // 20.5, about 16500.
    EXPECT_GT(comparisons, 10000);
}

} // namespace
} // namespace Larkspur::Upgrades::Values
