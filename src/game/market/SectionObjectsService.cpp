/*
 * Keeps the bought ids in two containers that grow together: a set for lookup and counting, and a
 * vector that holds the order for saving. AddUnlockedObject is the one way into both, fed by Load
 * and by the subscriptions made in Start. Load has to run before Start, which asks the set whether
 * to restore an object or watch it.
 */
#include "game/market/SectionObjectsService.h"

#include "engine/content/TypeDescription.h"
#include "game/market/MarketSectionService.h"
#include "game/market/SectionObject.h"
#include "game/persistence/PersistenceService.h"

namespace Larkspur::Market {

void SectionObjectsService::OnInitialize() {
    persistenceService = Persistence::PersistenceService::GetInstance();
    savingSubscription = persistenceService->Saving.Subscribe([this] { Save(); });
    Load();
}

void SectionObjectsService::Start() {
    for (SectionObject* object : GetSectionObjectsInScene()) {
        if (IsUnlocked(object->Id())) {
            object->UnlockOnGameLoad();
            // A restored object's id is already in the set, so it needs no subscription.
            continue;
        }
        objectSubscriptions.push_back(object->Unlocked().Subscribe([this, object](const bool& unlocked) {
            // A false value is ignored, so nothing here takes an id back out.
            if (unlocked) {
                AddUnlockedObject(object->Id());
            }
        }));
        object->ResolveObjectState();
    }
}

void SectionObjectsService::Load() {
    const auto record = persistenceService->GetData<SaveData>(DataKey, std::make_shared<SaveData>());
    for (const std::string& objectId : record->UnlockedObjects) {
        AddUnlockedObject(objectId);
    }
}

void SectionObjectsService::Save() {
    // The ids are copied into a fresh record, so later purchases do not alter one already handed
    // over.
    auto record = std::make_shared<SaveData>();
    record->UnlockedObjects = unlockedObjects;
    persistenceService->SetData(DataKey, std::move(record));
}

void SectionObjectsService::AddUnlockedObject(const std::string& objectId) {
    // An id repeated in the save, or shared by two objects, is stored and counted once.
    if (unlockedSet.insert(objectId).second) {
        unlockedObjects.push_back(objectId);
    }
}

double SectionObjectsService::GetEarningsMultiplier() const {
    // With a bonus of 0.01, five bought ids give about 1.05, and none gives exactly 1.
    return earningsMultiplierPerUnlockedObject.Value() * static_cast<double>(unlockedSet.size()) + 1;
}

std::vector<SectionObject*> SectionObjectsService::GetSectionObjectsInScene() const {
    std::vector<SectionObject*> objects;
    MarketSectionService* sections = MarketSectionService::GetInstance();
    if (!sections) {
        return objects;
    }
    for (IMarketSection* section : *sections) {
        for (SectionObject* object : section->SectionObjects()) {
            if (object) {
                objects.push_back(object);
            }
        }
    }
    return objects;
}

void SectionObjectsService::Describe(Engine::Content::TypeDescription<SectionObjectsService>& d) {
    d.Field("earningsMultiplierPerUnlockedObject",
            &SectionObjectsService::earningsMultiplierPerUnlockedObject);
}

} // namespace Larkspur::Market
