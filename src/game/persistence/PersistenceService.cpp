#include "game/persistence/PersistenceService.h"

#include "engine/core/Crypto.h"
#include "engine/platform/IFileStorage.h"
#include "engine/platform/IWallClock.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistentDataStorage.h"

#include <nlohmann/json.hpp>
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
    backups = std::make_unique<SaveBackups>(GetWorld().Storage(), SaveFileName());
    SaveCipher::Preparation preparation;
    // The save is read here only to find a lost cipher vector again; LoadGame reports its problems.
    const auto stored = [this]() -> std::string {
        try {
            return storage->HasStoredData() ? storage->GetFromStorage().value_or("") : "";
        } catch (const std::exception&) {
            return {};
        }
    };
    cipher = SaveCipher::PrepareFromPreferences(GetWorld().Preferences(), stored, preparation);
    cipherKeyIsNew = preparation.keyIsNew;
    if (preparation.keyLost) {
        Engine::LogError(preparation.problem, this);
    } else if (!preparation.problem.empty()) {
        Engine::LogWarning(preparation.problem, this);
    }
}

void PersistenceService::SaveGame() {
    Saving.Raise();
    if (savingSuspended) {
        return; // reported once, when the load found the file out of reach
    }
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
    try {
        backups->KeepBeforeReplacing(GetWorld().WallClock().UtcNow());
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not keep a backup of the save: ") + e.what(), this);
    }
    storage->SaveToStorage(text);
}

void PersistenceService::LoadGame() {
    bool plain = false;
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
            plain = text->front() == '{';
            const std::string json = plain ? *text : cipher->Decipher(*text);
            keyToData = serializer->Deserialize(json);
        }
    } catch (const Engine::FileAccessError& e) {
        // Nothing is known about what the file holds: it stays, and nothing replaces it.
        Engine::LogError(
            std::string("Could not load save data. Exception:\n") + e.what() +
                "\nThe save file is left as it is and the game is not saved until it can be read.",
            this);
        keyToData = KeyToData();
        savingSuspended = true;
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not load save data. Exception:\n") + e.what(), this);
        keyToData = KeyToData();
        // The key goes with it, so the save can be brought back whatever later becomes of the
        // preferences; a key made at this start did not write it and would only mislead.
        std::string companion;
        if (!plain && !cipherKeyIsNew) {
            companion =
                nlohmann::ordered_json{{SaveCipher::KeyEntry, Engine::Crypto::Base64Encode(cipher->Key())},
                                       {SaveCipher::IvEntry, Engine::Crypto::Base64Encode(cipher->Iv())}}
                    .dump() +
                "\n";
        }
        keptUnreadableSave = storage->KeepUnreadableData(companion);
        if (!keptUnreadableSave.empty()) {
            Engine::LogWarning("The unreadable save was kept as " + keptUnreadableSave +
                                   (companion.empty() ? "" : ", with its key beside it"),
                               this);
        }
    }
    Loaded.Raise();
}

std::string PersistenceService::PlainJsonOf(std::string_view storedText) const {
    if (!storedText.empty() && storedText.front() == '{') {
        return std::string(storedText);
    }
    try {
        return cipher->Decipher(storedText);
    } catch (const std::exception& e) {
        // Written before the vector was lost and made anew: the key still reads it.
        if (const auto iv = SaveCipher::RecoverIv(cipher->Key(), storedText)) {
            return SaveCipher(cipher->Key(), *iv).Decipher(storedText);
        }
        throw std::runtime_error(std::string("it cannot be deciphered with this installation's key (") +
                                 e.what() + ")");
    }
}

KeyToData PersistenceService::ReadRecords(std::string_view json) const {
    return serializer->Deserialize(json);
}

std::string PersistenceService::ReplaceSave(std::string_view json) {
    // The game never writes what it would refuse to read.
    const std::string text = serializer->Serialize(serializer->Deserialize(json));
    serializer->Deserialize(text);
    const std::string stored = GetWorld().AuthoringMode() ? text : cipher->Encipher(text);
    const std::string backup = backups->Keep(GetWorld().WallClock().UtcNow());
    GetWorld().Storage().Replace(SaveFileName(), stored);
    return backup;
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
    savingSuspended = false;
}

} // namespace Larkspur::Persistence
