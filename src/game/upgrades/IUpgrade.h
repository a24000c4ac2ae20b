// An upgrade: a level with a value and a next-level cost from its definition's curves. Entry L of
// a curve is both the value held at level L and the price of leaving level L.
#pragma once

#include "engine/core/ReactiveProperty.h"

namespace Larkspur::Economy {
class PlayerResources;
}

namespace Larkspur::Upgrades {

class IUpgrade {
public:
    virtual ~IUpgrade() = default;
    virtual Engine::ReactiveProperty<int>& Level() = 0;
    virtual double NextLevelCost() = 0;
    virtual double Value() = 0;
    virtual int MaxLevel() const = 0;
};

class UpgradeExtensions {
public:
    static bool IsMaxLevel(IUpgrade& upgrade) { return upgrade.Level().Value() >= upgrade.MaxLevel(); }
    // True when the cost equals the balance exactly, too.
    static bool CanAfford(IUpgrade& upgrade, const Economy::PlayerResources& playerResources);
};

} // namespace Larkspur::Upgrades
