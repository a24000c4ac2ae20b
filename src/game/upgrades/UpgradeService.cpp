/*
 * Keeps a registry of live upgrades by name and moves their levels to and from a save record.
 * GetUpgrade fills the registry, creating upgrades at their saved level. A load replaces the
 * record and pushes its levels into the existing upgrades, so pointers already handed out stay
 * valid; a save copies the levels back into the record.
 */
#include "game/upgrades/UpgradeService.h"

#include "game/upgrades/Upgrade.h"

#include <algorithm>
#include <fmt/format.h>

namespace Larkspur::Upgrades {

void UpgradeService::OnAwake() {
    persistenceService = Persistence::PersistenceService::GetInstance();
    savingSubscription = persistenceService->Saving.Subscribe([this] { OnSavingGame(); });
    loadedSubscription = persistenceService->Loaded.Subscribe([this] { OnGameLoaded(); });
    LoadSavedData();
}

// An id "speed" gives "speed-Global" without an instance name and "speed-desk1" with "desk1".
// These names are the keys in the save, so changing the format detaches the levels already stored.
std::string UpgradeService::UpgradeName(const IUpgradeData& upgradeData, std::string_view instanceName) {
    return fmt::format("{}-{}", upgradeData.Id(),
                       instanceName.empty() ? std::string_view("Global") : instanceName);
}

// Returns null without upgrade data. For a known name the existing upgrade comes back, and the
// definition passed in is used only for its id.
std::shared_ptr<IUpgrade> UpgradeService::GetUpgrade(const std::shared_ptr<IUpgradeData>& upgradeData,
                                                     std::string_view instanceName) {
    if (!upgradeData) {
        Engine::LogError("An upgrade was asked for without upgrade data", this);
        return nullptr;
    }
    const std::string name = UpgradeName(*upgradeData, instanceName);
    if (const auto it = nameToUpgrade.find(name); it != nameToUpgrade.end()) {
        return it->second;
    }
    auto upgrade = CreateUpgrade(upgradeData, name);
    // The map and the name list grow together, so each listed name has an entry and the lookups by
    // index while saving and loading never insert an empty one.
    nameToUpgrade.emplace(name, upgrade);
    upgradeNames.push_back(name);
    return upgrade;
}

// Does not register the result: an upgrade created by calling this directly is passed over by
// saves and later loads.
std::shared_ptr<IUpgrade> UpgradeService::CreateUpgrade(const std::shared_ptr<IUpgradeData>& upgradeData,
                                                        const std::string& upgradeName) {
    auto upgrade = std::make_shared<UpgradeWithCache>(upgradeData);
    if (const auto it = saveData->NameToLevel.find(upgradeName); it != saveData->NameToLevel.end()) {
        upgrade->Level().SetValue(LevelInRange(*upgrade, it->second));
    }
    return upgrade;
}

int UpgradeService::LevelInRange(const IUpgrade& upgrade, int savedLevel) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With a
    // maximum of 10, a saved 12 becomes 10 and -3 becomes 0.
    return std::clamp(savedLevel, 0, std::max(upgrade.MaxLevel(), 0));
}

void UpgradeService::LoadSavedData() {
    saveData = persistenceService->GetData<SaveData>(UpgradeServiceSaveDataKey, std::make_shared<SaveData>());
}

void UpgradeService::OnGameLoaded() {
    LoadSavedData();
    ApplySavedDataToExistingUpgrades();
}

void UpgradeService::ApplySavedDataToExistingUpgrades() {
    for (const std::string& name : upgradeNames) {
        if (const auto it = saveData->NameToLevel.find(name); it != saveData->NameToLevel.end()) {
            nameToUpgrade[name]->Level().SetValue(LevelInRange(*nameToUpgrade[name], it->second));
        }
    }
}

void UpgradeService::OnSavingGame() {
    for (const std::string& name : upgradeNames) {
        // Writes into the loaded record instead of a fresh one, which is what keeps the entries of
        // names not requested in this run.
        saveData->NameToLevel[name] = nameToUpgrade[name]->Level().Value();
    }
    persistenceService->SetData(UpgradeServiceSaveDataKey, saveData);
}

} // namespace Larkspur::Upgrades
