#include "game/persistence/PersistentDataStorage.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace Larkspur::Persistence {

PersistentDataStorage::PersistentDataStorage(std::string storageName, std::filesystem::path dataFolder)
    : storageName_(std::move(storageName)), storagePath_(std::move(dataFolder) / (storageName_ + ".dat")) {}

void PersistentDataStorage::SaveToStorage(const std::string& data) {
    try {
        Engine::Files::WriteFileAtomic(storagePath_, data);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not write the save file: ") + e.what());
    }
}

std::optional<std::string> PersistentDataStorage::GetFromStorage() {
    try {
        return Engine::Files::ReadFile(storagePath_, MaxFileBytes);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not read the save file: ") + e.what());
        return std::nullopt;
    }
}

bool PersistentDataStorage::HasStoredData() const {
    std::error_code error;
    return std::filesystem::exists(storagePath_, error);
}

void PersistentDataStorage::ClearStorage() {
    std::error_code error;
    std::filesystem::remove(storagePath_, error);
    if (error) {
        Engine::LogError("Could not delete the save file " + storagePath_.string() + ": " + error.message());
    }
}

std::string PersistentDataStorage::KeepUnreadableData() {
    if (!HasStoredData()) {
        return {};
    }
    try {
        return Engine::Files::KeepUnreadableAside(storagePath_).string();
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not keep the unreadable save aside: ") + e.what());
        return {};
    }
}

} // namespace Larkspur::Persistence
