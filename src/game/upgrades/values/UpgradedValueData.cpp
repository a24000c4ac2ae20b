/*
 * Sums an upgrade curve over the levels from startingLevel up to, but not including, targetLevel.
 * Each CalculateValueSum hands its start value, its rate and two lambdas to the shared walk
 * GrowingSum: one lambda applies a level's rate override, the other produces the next value. The
 * walk works on copies of the start value and rate, so evaluating a curve leaves the asset
 * unchanged.
 */
#include "game/upgrades/values/UpgradedValueData.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Upgrades::Values {
namespace {

// The walk shared by the growing curves. At each level its override (if any) may first replace the
// rate and then the value; the entry is the value as it stands; then the value grows by the rate
// and is rounded for the next level.
template <class Setting, class RateOverride, class Grow>
double GrowingSum(double value, double rate, const std::vector<Setting>& settings, int startingLevel,
                  int targetLevel, RateOverride rateOverride, Grow grow) {
    if (targetLevel < 1) {
        return 0;
    }
    const auto overrides = UpgradedValueData::IndexByLevel(settings, targetLevel);
    auto next = overrides.begin();
    double sum = 0;
    // The walk begins at 0 even for a higher startingLevel, since each value depends on the
    // overrides and rounding before it. With start 50, additive 1 and step 1, levels 1 to 3 skip
    // 50 and give 51 + 52 = 103.
    for (int i = 0; i < targetLevel; ++i) {
        // One forward iterator is enough because the index is sorted, free of duplicates and
        // limited to levels 0 to targetLevel - 1. An entry outside that order would never match
        // and would block those after it.
        if (next != overrides.end() && (*next)->level == i) {
            const Setting& setting = **next++;
            rateOverride(setting, rate);
            // The replacement is taken unrounded, and later levels grow from it.
            if (setting.overrideValue) {
                value = setting.value;
            }
        }
        if (i >= startingLevel) {
            sum += value;
        }
        if (i + 1 < targetLevel) {
            value = grow(value, rate);
        }
    }
    return sum;
}

} // namespace

double ConstValueData::CalculateValueSum(int startingLevel, int targetLevel) const {
    // An override lasts until the next one: value 100 with 150 set at level 2 sums to 100 + 100 +
    // 150 + 150 = 500 for levels 0 to 4.
    return GrowingSum(
        value, 0.0, customLevelSettings, startingLevel, targetLevel,
        [](const UpgradedValueSetting&, double&) {}, [](double v, double) { return v; });
}

double AdditiveValueData::CalculateValueSum(int startingLevel, int targetLevel) const {
    return GrowingSum(
        initialValue, initialAdditive, customLevelSettings, startingLevel, targetLevel,
        [](const AdditiveValueSetting& s, double& rate) {
            if (s.overrideAdditive) {
                rate = s.additive;
            }
        },
        [this](double v, double rate) {
            return ValueRoundingExtensions::RoundValue(valueRounding, v + rate, roundingPrecision);
        });
}

double MultipliedValueData::CalculateValueSum(int startingLevel, int targetLevel) const {
    return GrowingSum(
        initialValue, initialMultiplier, customLevelSettings, startingLevel, targetLevel,
        [](const MultipliedValueSetting& s, double& rate) {
            if (s.overrideMultiplier) {
                rate = s.multiplier;
            }
        },
        [this](double v, double rate) {
            // The rounded result feeds the next level, so rounding compounds: 50 at 1.05, floored
            // to step 1, goes 50, 52, 54.
            return ValueRoundingExtensions::RoundValue(valueRounding, v * rate, roundingPrecision);
        });
}

void ConstValueData::Describe(Engine::Content::TypeDescription<ConstValueData>& d) {
    d.Base<UpgradedValueData>();
    d.Field("value", &ConstValueData::value);
    d.Field("customLevelSettings", &ConstValueData::customLevelSettings);
}

void AdditiveValueData::Describe(Engine::Content::TypeDescription<AdditiveValueData>& d) {
    d.Base<UpgradedValueData>();
    d.Field("initialValue", &AdditiveValueData::initialValue);
    d.Field("initialAdditive", &AdditiveValueData::initialAdditive);
    d.Field("valueRounding", &AdditiveValueData::valueRounding);
    d.Field("roundingPrecision", &AdditiveValueData::roundingPrecision);
    d.Field("customLevelSettings", &AdditiveValueData::customLevelSettings);
}

void MultipliedValueData::Describe(Engine::Content::TypeDescription<MultipliedValueData>& d) {
    d.Base<UpgradedValueData>();
    d.Field("initialValue", &MultipliedValueData::initialValue);
    d.Field("initialMultiplier", &MultipliedValueData::initialMultiplier);
    d.Field("valueRounding", &MultipliedValueData::valueRounding);
    d.Field("roundingPrecision", &MultipliedValueData::roundingPrecision);
    d.Field("customLevelSettings", &MultipliedValueData::customLevelSettings);
}

} // namespace Larkspur::Upgrades::Values
