// The authored curves: a start value, a growth rule, rounding of each grown entry and per-level
// overrides.
//
// Evaluation walks the levels once from 0. The overrides are indexed by level once per evaluation
// (the first override listed for a level wins), so a call costs O(level + overrides) rather than a
// search of the list at every level. Curves keep no state between evaluations; upgrades cache.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "game/upgrades/values/IUpgradedValueData.h"
#include "game/upgrades/values/UpgradedValueSetting.h"
#include "game/upgrades/values/ValueRounding.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Upgrades::Values {

class UpgradedValueData : public Engine::Asset, public IUpgradedValueData {
public:
    static void Describe(Engine::Content::TypeDescription<UpgradedValueData>&) {}

    std::vector<double> previewValues; // for authoring tools; not saved with the asset

    // False, with the message in msg, when a level is overridden more than once.
    template <class T>
    static bool ValidateCustomLevelSettings(const std::vector<T>& customLevelSettings, std::string& msg);

    // The overrides sorted by level, one per level (the first listed), for a walk in level order.
    template <class T>
    static std::vector<const T*> IndexByLevel(const std::vector<T>& settings, int targetLevel);
};

class ConstValueData final : public UpgradedValueData {
public:
    static void Describe(Engine::Content::TypeDescription<ConstValueData>& d);

    double value = 100;
    std::vector<UpgradedValueSetting> customLevelSettings;

    std::string_view TypeName() const override { return "ConstValueData"; }
    double CalculateValueSum(int startingLevel, int targetLevel) const override;
    bool ValidateCustomSettings(std::string& msg) const {
        return ValidateCustomLevelSettings(customLevelSettings, msg);
    }
};

class AdditiveValueData final : public UpgradedValueData {
public:
    static void Describe(Engine::Content::TypeDescription<AdditiveValueData>& d);

    double initialValue = 50;
    double initialAdditive = 1;
    ValueRounding valueRounding = ValueRounding::Floor;
    double roundingPrecision = 1;
    std::vector<AdditiveValueSetting> customLevelSettings;

    std::string_view TypeName() const override { return "AdditiveValueData"; }
    double CalculateValueSum(int startingLevel, int targetLevel) const override;
    bool ValidateCustomSettings(std::string& msg) const {
        return ValidateCustomLevelSettings(customLevelSettings, msg);
    }
};

class MultipliedValueData final : public UpgradedValueData {
public:
    static void Describe(Engine::Content::TypeDescription<MultipliedValueData>& d);

    double initialValue = 50;
    double initialMultiplier = 1.05;
    ValueRounding valueRounding = ValueRounding::Floor;
    double roundingPrecision = 100;
    std::vector<MultipliedValueSetting> customLevelSettings;

    std::string_view TypeName() const override { return "MultipliedValueData"; }
    double CalculateValueSum(int startingLevel, int targetLevel) const override;
    bool ValidateCustomSettings(std::string& msg) const {
        return ValidateCustomLevelSettings(customLevelSettings, msg);
    }
};

// A curve scaled by a factor (applied to the sum, after the base curve's rounding). Built at run time.
class DerivedUpgradedValueData final : public IUpgradedValueData {
public:
    std::shared_ptr<const IUpgradedValueData> baseUpgradeData;
    double multiplier = 1;

    void UpdateBaseData(std::shared_ptr<const IUpgradedValueData> base, double newMultiplier) {
        baseUpgradeData = std::move(base);
        multiplier = newMultiplier;
    }
    double CalculateValueSum(int startingLevel, int targetLevel) const override {
        return baseUpgradeData ? baseUpgradeData->CalculateValueSum(startingLevel, targetLevel) * multiplier
                               : 0;
    }
};

template <class T>
bool UpgradedValueData::ValidateCustomLevelSettings(const std::vector<T>& customLevelSettings,
                                                    std::string& msg) {
    std::vector<std::pair<int, int>> counts; // level, occurrences; in order of first occurrence
    for (const T& setting : customLevelSettings) {
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == setting.level; });
        if (it == counts.end()) {
            counts.emplace_back(setting.level, 1);
        } else {
            ++it->second;
        }
    }
    std::string duplicated;
    for (const auto& [level, count] : counts) {
        if (count > 1) {
            duplicated += (duplicated.empty() ? "" : ", ") + std::to_string(level);
        }
    }
    if (duplicated.empty()) {
        return true;
    }
    msg = "A level can only be defined once. The following levels are defined multiple times:\n" + duplicated;
    return false;
}

template <class T>
std::vector<const T*> UpgradedValueData::IndexByLevel(const std::vector<T>& settings, int targetLevel) {
    std::vector<const T*> index;
    for (const T& setting : settings) {
        if (setting.level >= 0 && setting.level < targetLevel) {
            index.push_back(&setting);
        }
    }
    // Stable, so the first listed override of a level comes first and the others are dropped.
    std::stable_sort(index.begin(), index.end(), [](const T* a, const T* b) { return a->level < b->level; });
    index.erase(
        std::unique(index.begin(), index.end(), [](const T* a, const T* b) { return a->level == b->level; }),
        index.end());
    return index;
}

} // namespace Larkspur::Upgrades::Values
