#include "game/persistence/PersistentDataStorage.h"

#include "engine/core/Log.h"
#include "engine/platform/IFileStorage.h"

namespace Larkspur::Persistence {

PersistentDataStorage::PersistentDataStorage(std::string storageName, Engine::IFileStorage& files)
    : files_(files), fileName_(FileNameFor(storageName)) {}

void PersistentDataStorage::SaveToStorage(const std::string& data) {
    try {
        files_.Replace(fileName_, data);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not write the save file: ") + e.what());
    }
}

std::optional<std::string> PersistentDataStorage::GetFromStorage() {
    try {
        return files_.Read(fileName_, MaxFileBytes);
    } catch (const Engine::FileAccessError&) {
        throw;
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not read the save file: ") + e.what());
        return std::nullopt;
    }
}

bool PersistentDataStorage::HasStoredData() const {
    return files_.Exists(fileName_);
}

void PersistentDataStorage::ClearStorage() {
    try {
        files_.Remove(fileName_);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not delete the save file: ") + e.what());
    }
}

std::string PersistentDataStorage::KeepUnreadableData(std::string_view companion) {
    if (!HasStoredData()) {
        return {};
    }
    std::string aside;
    try {
        aside = files_.KeepUnreadableAside(fileName_);
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not keep the unreadable save aside: ") + e.what());
        return {};
    }
    if (!companion.empty()) {
        try {
            files_.Replace(aside + CompanionSuffix, companion);
        } catch (const std::exception& e) {
            Engine::LogError(std::string("Could not keep the key of the unreadable save: ") + e.what());
        }
    }
    // Reported as where the file now is, as the save itself is.
    return files_.Describe(aside);
}

std::string PersistentDataStorage::Describe() const {
    return files_.Describe(fileName_);
}

} // namespace Larkspur::Persistence
