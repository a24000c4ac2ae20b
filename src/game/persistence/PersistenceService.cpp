#include "game/persistence/PersistenceService.h"

#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistentDataStorage.h"

#include <stdexcept>

namespace Larkspur::Persistence {

std::string PersistenceService::SaveFileName() {
    return PersistentDataStorage::FileNameFor(StorageName);
}

void PersistenceService::OnInitialize() {
    RegisterGameSaveTypes(registry);
    serializer = std::make_unique<JsonDataSerializer>(registry);
    storage = std::make_unique<PersistentDataStorage>(StorageName, GetWorld().Storage());
    storage->Initialize();
    std::string problem;
    cipher = SaveCipher::PrepareFromPreferences(GetWorld().Preferences(), problem);
    if (!problem.empty()) {
        Engine::LogError(problem, this);
    }
}

void PersistenceService::SaveGame() {
    Saving.Raise();
    std::string text;
    try {
        text = serializer->Serialize(keyToData);
        // Never replace a good file with one the next start would refuse: read it back first.
        try {
            serializer->Deserialize(text);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("it would not read back: ") + e.what());
        }
        if (!GetWorld().AuthoringMode()) {
            text = cipher->Encipher(text);
        }
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not save the game; the previous file is kept: ") + e.what(),
                         this);
        return;
    }
    storage->SaveToStorage(text);
}

void PersistenceService::LoadGame() {
    try {
        std::optional<std::string> text = storage->GetFromStorage();
        if (!text) {
            throw std::runtime_error("the save could not be read from " + storage->Describe());
        }
        if (text->empty()) {
            keyToData = KeyToData();
        } else {
            // Either mode reads either form, so a development save and a player's save stay
            // interchangeable; Base64 never begins with "{".
            const bool plain = text->front() == '{';
            const std::string json = plain ? *text : cipher->Decipher(*text);
            keyToData = serializer->Deserialize(json);
        }
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not load save data. Exception:\n") + e.what(), this);
        keyToData = KeyToData();
        keptUnreadableSave = storage->KeepUnreadableData();
        if (!keptUnreadableSave.empty()) {
            Engine::LogWarning("The unreadable save was kept as " + keptUnreadableSave, this);
        }
    }
    Loaded.Raise();
}

bool PersistenceService::HasSavedGame() const {
    return storage->HasStoredData();
}

void PersistenceService::SetData(const std::string& dataKey, std::shared_ptr<ISaveRecord> data) {
    keyToData.Set(dataKey, std::move(data));
}

void PersistenceService::ClearAllData() {
    keyToData.Clear();
    storage->ClearStorage();
}

} // namespace Larkspur::Persistence
