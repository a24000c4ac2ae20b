// Upgrade definitions authored as data assets: a plain one, and one that scales another.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/DataScriptableObject.h"
#include "game/upgrades/IUpgradeData.h"
#include "game/upgrades/values/UpgradedValueData.h"

#include <climits>

namespace Larkspur::Upgrades {

class BaseUpgradeData : public DataScriptableObject, public IUpgradeData {
public:
    static void Describe(Engine::Content::TypeDescription<BaseUpgradeData>& d);

    const std::string& Id() const override { return DataScriptableObject::Id(); }
};

class UpgradeData final : public BaseUpgradeData {
public:
    static void Describe(Engine::Content::TypeDescription<UpgradeData>& d);

    int maxLevel = INT_MAX; // no practical limit
    std::shared_ptr<Values::UpgradedValueData> valuePerLevel;
    std::shared_ptr<Values::UpgradedValueData> costPerLevel;

    std::string_view TypeName() const override { return "UpgradeData"; }
    int MaxLevel() const override { return maxLevel; }
    std::shared_ptr<const Values::IUpgradedValueData> ValuePerLevel() const override { return valuePerLevel; }
    std::shared_ptr<const Values::IUpgradedValueData> CostPerLevel() const override { return costPerLevel; }
};

// Reuses another definition with scaled curves, under its own id.
class DerivedUpgradeData final : public BaseUpgradeData {
public:
    static void Describe(Engine::Content::TypeDescription<DerivedUpgradeData>& d);

    std::shared_ptr<BaseUpgradeData> baseUpgradeData;
    double valueMultiplier = 1;
    double costMultiplier = 1;

    std::string_view TypeName() const override { return "DerivedUpgradeData"; }
    int MaxLevel() const override { return baseUpgradeData ? baseUpgradeData->MaxLevel() : 0; }
    std::shared_ptr<const Values::IUpgradedValueData> ValuePerLevel() const override;
    std::shared_ptr<const Values::IUpgradedValueData> CostPerLevel() const override;

private:
    // Created on first use and refreshed from the base at every call; not authored.
    mutable std::shared_ptr<Values::DerivedUpgradedValueData> derivedValuePerLevel;
    mutable std::shared_ptr<Values::DerivedUpgradedValueData> derivedCostPerLevel;
};

// One owner's scaled copy of a definition, with an id of its own ("<owner id>_<base id>") so that
// the owner's upgrade is saved apart from every other owner's.
class NestedDerivedUpgradeData final : public IUpgradeData {
public:
    void UpdateData(std::shared_ptr<IUpgradeData> upgradeData, std::string instanceId, double valueMultiplier,
                    double costMultiplier);

    const std::string& Id() const override { return id; }
    int MaxLevel() const override { return baseUpgradeData ? baseUpgradeData->MaxLevel() : 0; }
    std::shared_ptr<const Values::IUpgradedValueData> ValuePerLevel() const override;
    std::shared_ptr<const Values::IUpgradedValueData> CostPerLevel() const override;

    const std::string& InstanceId() const { return instanceId; }

private:
    // Refreshed from the base at every call.
    mutable std::shared_ptr<Values::DerivedUpgradedValueData> derivedValuePerLevel =
        std::make_shared<Values::DerivedUpgradedValueData>();
    mutable std::shared_ptr<Values::DerivedUpgradedValueData> derivedCostPerLevel =
        std::make_shared<Values::DerivedUpgradedValueData>();
    std::shared_ptr<IUpgradeData> baseUpgradeData;
    std::string instanceId;
    std::string id;
    double valueMultiplier = 1;
    double costMultiplier = 1;
};

} // namespace Larkspur::Upgrades
