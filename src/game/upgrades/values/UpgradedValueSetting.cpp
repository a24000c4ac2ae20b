/*
 * Registers the fields of the per-level overrides by name with the content type descriptions. The
 * additive and multiplied settings declare UpgradedValueSetting as their base, so they carry its
 * level and value override beside their own.
 */
#include "game/upgrades/values/UpgradedValueSetting.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Upgrades::Values {

void UpgradedValueSetting::Describe(Engine::Content::TypeDescription<UpgradedValueSetting>& d) {
    d.Field("level", &UpgradedValueSetting::level);
    // A separate flag lets 0 be a real override; while it is false the curve walk ignores the
    // number.
    d.Field("overrideValue", &UpgradedValueSetting::overrideValue);
    d.Field("value", &UpgradedValueSetting::value);
}

void AdditiveValueSetting::Describe(Engine::Content::TypeDescription<AdditiveValueSetting>& d) {
    d.Base<UpgradedValueSetting>();
    d.Field("overrideAdditive", &AdditiveValueSetting::overrideAdditive);
    d.Field("additive", &AdditiveValueSetting::additive);
}

void MultipliedValueSetting::Describe(Engine::Content::TypeDescription<MultipliedValueSetting>& d) {
    d.Base<UpgradedValueSetting>();
    d.Field("overrideMultiplier", &MultipliedValueSetting::overrideMultiplier);
    d.Field("multiplier", &MultipliedValueSetting::multiplier);
}

} // namespace Larkspur::Upgrades::Values
