/*
 * Chooses between the shared authored definition and a scaled copy that belongs to this selector.
 * The copy is created once and updated at every request, so pointers handed out earlier follow the
 * newest owner id and multipliers.
 */
#include "game/upgrades/UpgradeDataSelector.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Upgrades {

std::shared_ptr<IUpgradeData> UpgradeDataSelector::GetUpgradeData(const std::string& ownerId) {
    // In this case the owner id and both multipliers have no effect.
    if (dataType != UpgradeDataType::DerivedFromExisting) {
        return upgradeData;
    }
    if (!derivedUpgradeData) {
        derivedUpgradeData = std::make_shared<NestedDerivedUpgradeData>();
    }
    derivedUpgradeData->UpdateData(upgradeData, ownerId, valueMultiplier.Value(), costMultiplier.Value());
    return derivedUpgradeData;
}

void UpgradeDataSelector::Describe(Engine::Content::TypeDescription<UpgradeDataSelector>& d) {
    d.Field("dataType", &UpgradeDataSelector::dataType);
    d.Field("upgradeData", &UpgradeDataSelector::upgradeData).Required();
    d.Field("valueMultiplier", &UpgradeDataSelector::valueMultiplier);
    d.Field("costMultiplier", &UpgradeDataSelector::costMultiplier);
}

} // namespace Larkspur::Upgrades
