// The save as the file "<storageName>.dat" in the platform's file storage (the game's private data
// folder on a desktop). Each save replaces the file atomically, so a crash while saving keeps the
// previous save whole.
#pragma once

#include "game/persistence/ISerializedDataStorage.h"

namespace Engine {
class IFileStorage;
}

namespace Larkspur::Persistence {

class PersistentDataStorage final : public ISerializedDataStorage {
public:
    static constexpr std::size_t MaxFileBytes = 16u << 20;
    // Added to the name of an unreadable save kept aside for the file that holds its key.
    static constexpr const char* CompanionSuffix = ".key";

    PersistentDataStorage(std::string storageName, Engine::IFileStorage& files);

    // The name in the file storage of the save called storageName.
    static std::string FileNameFor(std::string_view storageName) { return std::string(storageName) + ".dat"; }

    // The save's name in the file storage.
    const std::string& FileName() const { return fileName_; }

    void SaveToStorage(const std::string& data) override;
    std::optional<std::string> GetFromStorage() override;
    bool HasStoredData() const override;
    void ClearStorage() override;
    void Initialize() override {}
    std::string KeepUnreadableData(std::string_view companion) override;
    std::string Describe() const override;

private:
    Engine::IFileStorage& files_;
    std::string fileName_;
};

} // namespace Larkspur::Persistence
