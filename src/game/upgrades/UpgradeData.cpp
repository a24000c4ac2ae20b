/*
 * Builds scaled views of another definition's value and cost curves, for authored assets and for
 * per-owner copies alike. Every curve getter goes through Refresh, which points a reused curve
 * object at the base's present curve and multiplier. Changes to the base or a multiplier therefore
 * show at the next getter call. The Describe functions list the authored fields.
 */
#include "game/upgrades/UpgradeData.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Upgrades {
namespace {

// Creates the curve object once and afterwards updates it in place. Callers share that object, so
// a pointer kept from an earlier call sees the later base and multiplier too. A null base is
// passed on, and the result is still non-null.
std::shared_ptr<const Values::IUpgradedValueData>
Refresh(std::shared_ptr<Values::DerivedUpgradedValueData>& derived,
        std::shared_ptr<const Values::IUpgradedValueData> base, double multiplier) {
    if (!derived) {
        derived = std::make_shared<Values::DerivedUpgradedValueData>();
    }
    derived->UpdateBaseData(std::move(base), multiplier);
    return derived;
}

} // namespace

std::shared_ptr<const Values::IUpgradedValueData> DerivedUpgradeData::ValuePerLevel() const {
    return Refresh(derivedValuePerLevel, baseUpgradeData ? baseUpgradeData->ValuePerLevel() : nullptr,
                   valueMultiplier);
}

std::shared_ptr<const Values::IUpgradedValueData> DerivedUpgradeData::CostPerLevel() const {
    return Refresh(derivedCostPerLevel, baseUpgradeData ? baseUpgradeData->CostPerLevel() : nullptr,
                   costMultiplier);
}

// Must run before the getters are of use, since until then there is no base and MaxLevel is 0. It
// can be called again to change the owner or the multipliers.
void NestedDerivedUpgradeData::UpdateData(std::shared_ptr<IUpgradeData> upgradeData,
                                          std::string newInstanceId, double newValueMultiplier,
                                          double newCostMultiplier) {
    baseUpgradeData = std::move(upgradeData);
    instanceId = std::move(newInstanceId);
    valueMultiplier = newValueMultiplier;
    costMultiplier = newCostMultiplier;
    // Built from the members because the parameters have been moved from. Owner "desk1" over base
    // "speed" gives "desk1_speed"; without a base it is "desk1_". The id is stored, so it changes
    // only with the next call.
    id = instanceId + "_" + (baseUpgradeData ? baseUpgradeData->Id() : std::string());
}

std::shared_ptr<const Values::IUpgradedValueData> NestedDerivedUpgradeData::ValuePerLevel() const {
    return Refresh(derivedValuePerLevel, baseUpgradeData ? baseUpgradeData->ValuePerLevel() : nullptr,
                   valueMultiplier);
}

std::shared_ptr<const Values::IUpgradedValueData> NestedDerivedUpgradeData::CostPerLevel() const {
    return Refresh(derivedCostPerLevel, baseUpgradeData ? baseUpgradeData->CostPerLevel() : nullptr,
                   costMultiplier);
}

void BaseUpgradeData::Describe(Engine::Content::TypeDescription<BaseUpgradeData>& d) {
    d.Base<DataScriptableObject>();
}

void UpgradeData::Describe(Engine::Content::TypeDescription<UpgradeData>& d) {
    d.Base<BaseUpgradeData>();
    d.Require("id");
    d.Field("maxLevel", &UpgradeData::maxLevel);
    d.Field("valuePerLevel", &UpgradeData::valuePerLevel).Required();
    d.Field("costPerLevel", &UpgradeData::costPerLevel).Required();
}

void DerivedUpgradeData::Describe(Engine::Content::TypeDescription<DerivedUpgradeData>& d) {
    d.Base<BaseUpgradeData>();
    d.Require("id");
    d.Field("baseUpgradeData", &DerivedUpgradeData::baseUpgradeData).Required();
    d.Field("valueMultiplier", &DerivedUpgradeData::valueMultiplier);
    d.Field("costMultiplier", &DerivedUpgradeData::costMultiplier);
}

} // namespace Larkspur::Upgrades
