// PersistenceService: the save store. It holds every service's record by key, raises Saving so
// that services put fresh records in, writes the store as enciphered JSON, and reads it back,
// raising Loaded.
//
// Its cipher key and storage are prepared in OnInitialize, so they exist as soon as any service
// asks for the store. In authoring mode the file holds plain JSON.
//
// Nothing the player earned is lost to a bad file: a save that cannot be read is kept aside with
// the key this installation holds (when that key is older than this start), so it can be brought
// back; a save that is there but cannot be reached at all (no permission) is left as it is and is
// not replaced for the rest of the session; and before a save replaces the file, the file is kept
// as one of the rotating backups (SaveBackups).
#pragma once

#include "engine/core/Event.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/IPersistentDataSerializer.h"
#include "game/persistence/ISerializedDataStorage.h"
#include "game/persistence/KeyToData.h"
#include "game/persistence/SaveBackups.h"
#include "game/persistence/SaveCipher.h"
#include "game/persistence/SaveTypeRegistry.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Larkspur::Persistence {

class PersistenceService : public MonoSingleton<PersistenceService> {
public:
    static constexpr const char* StorageName = "Larkspur";

    // The save's name in the platform's file storage.
    static std::string SaveFileName();

    Engine::Event<> Saving;
    Engine::Event<> Loaded;

    void SaveGame();
    void LoadGame();
    bool HasSavedGame() const;

    void SetData(const std::string& dataKey, std::shared_ptr<ISaveRecord> data);
    // The stored record when the key exists and holds a T; otherwise defaultValue.
    template <class T>
    std::shared_ptr<T> GetData(const std::string& dataKey, std::shared_ptr<T> defaultValue) const {
        if (const auto* stored = keyToData.Find(dataKey)) {
            if (auto typed = std::dynamic_pointer_cast<T>(*stored)) {
                return typed;
            }
        }
        return defaultValue;
    }
    bool HasData(const std::string& dataKey) const { return keyToData.Contains(dataKey); }
    void ClearAllData();

    const KeyToData& Data() const { return keyToData; }
    const SaveTypeRegistry& Registry() const { return registry; }
    ISerializedDataStorage& Storage() { return *storage; }
    // Where the last failed load kept the unreadable save, if it did.
    const std::string& KeptUnreadableSave() const { return keptUnreadableSave; }
    // Whether saving is suspended because the save file was there but could not be read.
    bool SavingSuspended() const { return savingSuspended; }

    // For the save tools, outside play.
    SaveBackups& Backups() { return *backups; }
    // The JSON of a save's stored text: plain text as it is, enciphered text deciphered with this
    // installation's key. Throws std::runtime_error saying why it cannot.
    std::string PlainJsonOf(std::string_view storedText) const;
    // The records of a save's JSON, read as a load reads them (every check included); throws.
    KeyToData ReadRecords(std::string_view json) const;
    // Replaces the save file with json (enciphered unless in authoring mode) after checking it
    // whole, keeping the current file as a backup first. Returns the backup's name ("" when there
    // was no save). Throws std::runtime_error, the save file untouched.
    std::string ReplaceSave(std::string_view json);

protected:
    void OnInitialize() override;

private:
    SaveTypeRegistry registry;
    KeyToData keyToData;
    std::unique_ptr<IPersistentDataSerializer> serializer;
    std::unique_ptr<ISerializedDataStorage> storage;
    std::optional<SaveCipher> cipher;
    bool cipherKeyIsNew = false;
    std::unique_ptr<SaveBackups> backups;
    std::string keptUnreadableSave;
    bool savingSuspended = false;
};

} // namespace Larkspur::Persistence
