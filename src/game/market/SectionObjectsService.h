// SectionObjectsService: remembers which section objects were bought (by id), saves that set,
// restores the bought objects when the game starts, and computes the earnings multiplier that
// every sale applies: 1 + bonus per object × number of bought ids.
//
// Set-up: OnInitialize takes the save store, subscribes to Saving and reads the record once (it
// does not follow later loads). On its first frame it walks every section object of the enabled
// sections: bought ones are restored without onPurchased, the others are watched until bought, and
// each shows its look. Ids of the save that match no object stay in the set, are saved again and
// still count. The set only grows.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Subscription.h"
#include "game/foundation/MonoSingleton.h"
#include "game/foundation/ReferenceVariables.h"
#include "game/persistence/SaveArchive.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace Larkspur::Persistence {
class PersistenceService;
}

namespace Larkspur::Market {

class SectionObject;

class SectionObjectsService : public MonoSingleton<SectionObjectsService> {
public:
    static void Describe(Engine::Content::TypeDescription<SectionObjectsService>& d);

    static constexpr const char* DataKey = "SectionObjectsService";

    struct SaveData : Persistence::SaveRecord<SaveData> {
        static constexpr std::string_view Tag = "Larkspur.Market.SectionObjectsService+SaveData, Larkspur";
        std::vector<std::string> UnlockedObjects;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("UnlockedObjects", UnlockedObjects);
        }
    };

    // Bonus per bought object; by default 0.01 as a single-precision constant widened to double.
    Orlo::Modules::ReferenceVariables::DoubleVariable earningsMultiplierPerUnlockedObject{
        static_cast<double>(0.01f)};

    double GetEarningsMultiplier() const;
    // Every section object of every enabled section, section by section in the repository's order.
    std::vector<SectionObject*> GetSectionObjectsInScene() const;

    // The bought ids, in the order they were added.
    const std::vector<std::string>& UnlockedObjects() const { return unlockedObjects; }
    bool IsUnlocked(const std::string& objectId) const { return unlockedSet.contains(objectId); }

protected:
    void OnInitialize() override;
    void Start() override;

private:
    void Load();
    void Save();
    void AddUnlockedObject(const std::string& objectId);

    std::vector<std::string> unlockedObjects;
    std::unordered_set<std::string> unlockedSet;
    Persistence::PersistenceService* persistenceService = nullptr;
    Engine::Subscription savingSubscription;
    std::vector<Engine::Subscription> objectSubscriptions;
};

} // namespace Larkspur::Market
