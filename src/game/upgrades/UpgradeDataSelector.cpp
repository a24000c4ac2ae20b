#include "game/upgrades/UpgradeDataSelector.h"

namespace Larkspur::Upgrades {

std::shared_ptr<IUpgradeData> UpgradeDataSelector::GetUpgradeData(const std::string& ownerId) {
    if (dataType != UpgradeDataType::DerivedFromExisting) {
        return upgradeData;
    }
    if (!derivedUpgradeData) {
        derivedUpgradeData = std::make_shared<NestedDerivedUpgradeData>();
    }
    derivedUpgradeData->UpdateData(upgradeData, ownerId, valueMultiplier.Value(), costMultiplier.Value());
    return derivedUpgradeData;
}

} // namespace Larkspur::Upgrades
