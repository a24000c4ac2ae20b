// PersistenceService: the save store. It holds every service's record by key, raises Saving so
// that services put fresh records in, writes the store as enciphered JSON, and reads it back,
// raising Loaded.
//
// Its cipher key and storage are prepared in OnInitialize, so they exist as soon as any service
// asks for the store. In authoring mode the file holds plain JSON.
#pragma once

#include "engine/core/Event.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/IPersistentDataSerializer.h"
#include "game/persistence/ISerializedDataStorage.h"
#include "game/persistence/KeyToData.h"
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

protected:
    void OnInitialize() override;

private:
    SaveTypeRegistry registry;
    KeyToData keyToData;
    std::unique_ptr<IPersistentDataSerializer> serializer;
    std::unique_ptr<ISerializedDataStorage> storage;
    std::optional<SaveCipher> cipher;
    std::string keptUnreadableSave;
};

} // namespace Larkspur::Persistence
