// An upgrade's definition: its identity, its highest level and its value and cost curves.
#pragma once

#include "game/upgrades/values/IUpgradedValueData.h"

#include <memory>
#include <string>

namespace Larkspur::Upgrades {

class IUpgradeData {
public:
    virtual ~IUpgradeData() = default;
    virtual const std::string& Id() const = 0;
    virtual int MaxLevel() const = 0;
    // Null when the definition has no such curve (a content error caught by validation).
    virtual std::shared_ptr<const Values::IUpgradedValueData> ValuePerLevel() const = 0;
    virtual std::shared_ptr<const Values::IUpgradedValueData> CostPerLevel() const = 0;
};

} // namespace Larkspur::Upgrades
