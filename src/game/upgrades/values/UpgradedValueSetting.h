// Per-level overrides of an authored curve.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"

namespace Larkspur::Upgrades::Values {

class UpgradedValueSetting {
public:
    static void Describe(Engine::Content::TypeDescription<UpgradedValueSetting>& d);

    int level = 0;
    bool overrideValue = false;
    double value = 0;

    int Level() const { return level; }
    bool OverrideValue() const { return overrideValue; }
    double Value() const { return value; }
};

// Also replaces the increment from its level on.
class AdditiveValueSetting : public UpgradedValueSetting {
public:
    static void Describe(Engine::Content::TypeDescription<AdditiveValueSetting>& d);

    bool overrideAdditive = false;
    double additive = 0;

    bool OverrideAdditive() const { return overrideAdditive; }
    double ValueAdditive() const { return additive; }
};

// Also replaces the growth factor from its level on.
class MultipliedValueSetting : public UpgradedValueSetting {
public:
    static void Describe(Engine::Content::TypeDescription<MultipliedValueSetting>& d);

    bool overrideMultiplier = false;
    double multiplier = 0;

    bool OverrideMultiplier() const { return overrideMultiplier; }
    double ValueMultiplier() const { return multiplier; }
};

} // namespace Larkspur::Upgrades::Values
