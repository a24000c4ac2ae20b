// UpgradeService: hands out one shared upgrade per upgrade name, restores its level from the save
// and writes every level back at each save. Levels of upgrades not asked for in a run survive.
//
// Upgrade names: the data id + "-Global" for an empty instance name, else data id + "-" + instance
// name. Reads its record in OnAwake and again on every load.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveArchive.h"
#include "game/upgrades/IUpgrade.h"
#include "game/upgrades/IUpgradeData.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Larkspur::Upgrades {

class UpgradeService : public MonoSingleton<UpgradeService> {
public:
    static void Describe(Engine::Content::TypeDescription<UpgradeService>&) {}

    static constexpr const char* UpgradeServiceSaveDataKey = "UpgradeServiceData";

    struct SaveData : Persistence::SaveRecord<SaveData> {
        static constexpr std::string_view Tag = "Larkspur.Upgrades.UpgradeService+SaveData, Larkspur";
        std::map<std::string, int> NameToLevel;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("NameToLevel", NameToLevel);
        }
    };

    std::shared_ptr<IUpgrade> GetUpgrade(const std::shared_ptr<IUpgradeData>& upgradeData,
                                         std::string_view instanceName = {});
    std::shared_ptr<IUpgrade> CreateUpgrade(const std::shared_ptr<IUpgradeData>& upgradeData,
                                            const std::string& upgradeName);

    static std::string UpgradeName(const IUpgradeData& upgradeData, std::string_view instanceName);

protected:
    void OnAwake() override;

private:
    // A saved level held within 0 .. the upgrade's maximum: a damaged or outdated save can hold
    // any 32-bit number, and curves are walked level by level.
    static int LevelInRange(const IUpgrade& upgrade, int savedLevel);

    void LoadSavedData();
    void OnGameLoaded();
    void ApplySavedDataToExistingUpgrades();
    void OnSavingGame();

    Persistence::PersistenceService* persistenceService = nullptr;
    std::unordered_map<std::string, std::shared_ptr<IUpgrade>> nameToUpgrade;
    std::vector<std::string> upgradeNames; // in order of creation, for a stable save
    std::shared_ptr<SaveData> saveData = std::make_shared<SaveData>();
    Engine::Subscription savingSubscription;
    Engine::Subscription loadedSubscription;
};

} // namespace Larkspur::Upgrades
