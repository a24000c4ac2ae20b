// The upgrade model: Upgrade evaluates its definition's curves at its level; UpgradeWithCache,
// the form handed out, remembers each level's value and cost once asked, so the many per-frame
// readers (cash desks, spawners) pay a lookup, never a curve walk.
#pragma once

#include "game/upgrades/IUpgrade.h"
#include "game/upgrades/IUpgradeData.h"

#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Larkspur::Upgrades {

class Upgrade final : public IUpgrade {
public:
    explicit Upgrade(std::shared_ptr<IUpgradeData> data) : upgradeData(std::move(data)) {}

    Engine::ReactiveProperty<int>& Level() override { return level; }
    double NextLevelCost() override;
    double Value() override;
    int MaxLevel() const override { return upgradeData ? upgradeData->MaxLevel() : 0; }

private:
    std::shared_ptr<IUpgradeData> upgradeData;
    Engine::ReactiveProperty<int> level{0};
};

class UpgradeWithCache final : public IUpgrade {
public:
    explicit UpgradeWithCache(std::shared_ptr<IUpgradeData> upgradeData) : upgrade(std::move(upgradeData)) {}

    Engine::ReactiveProperty<int>& Level() override { return upgrade.Level(); }
    double NextLevelCost() override {
        return Cached(levelToCost, [this] { return upgrade.NextLevelCost(); });
    }
    double Value() override {
        return Cached(levelToValue, [this] { return upgrade.Value(); });
    }
    int MaxLevel() const override { return upgrade.MaxLevel(); }

private:
    // Levels below DenseLevels live in a vector (NaN marks "not asked yet"), higher ones in a map.
    static constexpr int DenseLevels = 1024;
    struct LevelCache {
        std::vector<double> dense;
        std::unordered_map<int, double> sparse;
    };
    template <class Compute> double Cached(LevelCache& cache, Compute compute);

    Upgrade upgrade;
    LevelCache levelToValue;
    LevelCache levelToCost;
};

template <class Compute> double UpgradeWithCache::Cached(LevelCache& cache, Compute compute) {
    const int level = upgrade.Level().Value();
    if (level >= 0 && level < DenseLevels) {
        const auto index = static_cast<std::size_t>(level);
        if (index < cache.dense.size() && cache.dense[index] == cache.dense[index]) {
            return cache.dense[index];
        }
        const double value = compute();
        if (index >= cache.dense.size()) {
            cache.dense.resize(index + 1, std::numeric_limits<double>::quiet_NaN());
        }
        cache.dense[index] = value;
        return value;
    }
    if (const auto it = cache.sparse.find(level); it != cache.sparse.end()) {
        return it->second;
    }
    const double value = compute();
    cache.sparse.emplace(level, value);
    return value;
}

} // namespace Larkspur::Upgrades
