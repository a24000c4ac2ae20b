// How an owner (a market section, a cash desk) gets an upgrade definition: the authored asset
// itself, shared by every owner that points at it, or the owner's own scaled copy.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/ReferenceVariables.h"
#include "game/upgrades/UpgradeData.h"

namespace Larkspur::Upgrades {

enum class UpgradeDataType { Original = 0, DerivedFromExisting = 1 };

class UpgradeDataSelector {
public:
    static void Describe(Engine::Content::TypeDescription<UpgradeDataSelector>& d);

    UpgradeDataType dataType = UpgradeDataType::Original;
    std::shared_ptr<BaseUpgradeData> upgradeData;
    Orlo::Modules::ReferenceVariables::DoubleVariable valueMultiplier{1.0};
    Orlo::Modules::ReferenceVariables::DoubleVariable costMultiplier{1.0};

    // The same copy is returned on every call, refreshed with the owner id and multipliers.
    std::shared_ptr<IUpgradeData> GetUpgradeData(const std::string& ownerId);

private:
    std::shared_ptr<NestedDerivedUpgradeData> derivedUpgradeData; // created on first use, not authored
};

} // namespace Larkspur::Upgrades
