// Upgrades and boosters as the per-frame readers (cash desks, spawners, customers) use them: a cached
// upgrade's value and cost at a level already asked for, one uncached curve evaluation deep in a
// curve with many overrides, and the booster multiplier of a property. Each benchmark reports its
// allocations per iteration through the executable's one counting operator new
// (AllocationCounter.cpp); a second replacement here would clash with it when linking.
#include "AllocationCounter.h"
#include "engine/World.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/upgrades/Upgrade.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/values/UpgradedValueData.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <type_traits>

namespace {

using namespace Larkspur;
using namespace Larkspur::Upgrades;
using namespace Larkspur::Upgrades::Values;

// Reports the allocations the measured loop made, per iteration.
class AllocationsPerIteration {
public:
    explicit AllocationsPerIteration(benchmark::State& state)
        : state_(state), before_(Larkspur::Bench::AllocationCount()) {}
    ~AllocationsPerIteration() {
        state_.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(Larkspur::Bench::AllocationCount() - before_),
                               benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    std::uint64_t before_;
};

std::shared_ptr<UpgradeData> TypicalUpgradeData() {
    auto value = std::make_shared<MultipliedValueData>();
    value->initialValue = 1;
    value->initialMultiplier = 1.1;
    value->valueRounding = ValueRounding::None;
    auto cost = std::make_shared<MultipliedValueData>();
    cost->initialValue = 100;
    cost->initialMultiplier = 1.15;
    cost->roundingPrecision = 10;
    auto data = std::make_shared<UpgradeData>();
    data->id = "UpgradeData_bench";
    data->valuePerLevel = value;
    data->costPerLevel = cost;
    return data;
}

void BM_UpgradeWithCacheValue(benchmark::State& state) {
    UpgradeWithCache upgrade(TypicalUpgradeData());
    upgrade.Level().SetValue(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(upgrade.Value()); // asked once: cached from here on
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(upgrade.Value());
    }
}
// A level in the dense part of the cache and one beyond it.
BENCHMARK(BM_UpgradeWithCacheValue)->Arg(10)->Arg(5000);

void BM_UpgradeWithCacheNextLevelCost(benchmark::State& state) {
    UpgradeWithCache upgrade(TypicalUpgradeData());
    upgrade.Level().SetValue(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(upgrade.NextLevelCost());
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(upgrade.NextLevelCost());
    }
}
BENCHMARK(BM_UpgradeWithCacheNextLevelCost)->Arg(10)->Arg(5000);

// One entry at level 10,000 of a curve with 100 overrides spread over its levels (listed from the
// highest level down, so the list is not in level order).
template <class Curve, class Setting> std::shared_ptr<Curve> CurveWithOverrides(int count, int spacing) {
    auto curve = std::make_shared<Curve>();
    if constexpr (!std::is_same_v<Curve, ConstValueData>) {
        curve->initialValue = 100;
        curve->valueRounding = ValueRounding::Floor;
        curve->roundingPrecision = 1;
    }
    for (int i = count; i >= 1; --i) {
        Setting setting;
        setting.level = i * spacing;
        setting.overrideValue = i % 2 == 0;
        setting.value = 100.0 * i;
        curve->customLevelSettings.push_back(setting);
    }
    return curve;
}

template <class Curve, class Setting> void BM_CurveEntryAtLevel10000(benchmark::State& state) {
    const auto curve = CurveWithOverrides<Curve, Setting>(100, 99);
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UpgradedValueExtensions::GetNextLevelValue(*curve, 10'000));
    }
}
BENCHMARK(BM_CurveEntryAtLevel10000<AdditiveValueData, AdditiveValueSetting>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveEntryAtLevel10000<MultipliedValueData, MultipliedValueSetting>)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveEntryAtLevel10000<ConstValueData, UpgradedValueSetting>)->Unit(benchmark::kMicrosecond);

void BM_BoosterMultiplier(benchmark::State& state) {
    using namespace Larkspur::Economy::Boosters;
    Engine::World world;
    world.GetLog().SetEcho(false);
    auto& service = world.CreateObject("BoosterService").AddComponent<BoosterService>(); // not persisted
    service.ActivateBooster("PopupBoosterData_earnings-x2", {BoosterPropertyType::Earnings, 2, 1e9f});
    service.ActivateBooster("PopupBoosterData_earnings-x3", {BoosterPropertyType::Earnings, 3, 1e9f});
    service.ActivateBooster("PopupBoosterData_speed-x2", {BoosterPropertyType::Speed, 2, 1e9f});
    service.ActivateBooster("PopupBoosterData_expired", {BoosterPropertyType::Earnings, 5, 0});
    const auto type = static_cast<BoosterPropertyType>(state.range(0));
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.GetMultiplierForPropertyType(type));
    }
}
BENCHMARK(BM_BoosterMultiplier)->Arg(0)->Arg(1);

} // namespace
