#include "game/persistence/PreferenceDataStorage.h"

#include "engine/core/Log.h"

namespace Larkspur::Persistence {

void PreferenceDataStorage::Flush() {
    try {
        preferences_.Save();
    } catch (const std::exception& e) {
        Engine::LogError(std::string("Could not write the preferences: ") + e.what());
    }
}

void PreferenceDataStorage::SaveToStorage(const std::string& data) {
    preferences_.SetString(storageName_, data);
    Flush();
}

std::optional<std::string> PreferenceDataStorage::GetFromStorage() {
    return preferences_.GetString(storageName_, "");
}

void PreferenceDataStorage::ClearStorage() {
    preferences_.DeleteKey(storageName_);
    Flush();
}

std::string PreferenceDataStorage::KeepUnreadableData(std::string_view companion) {
    if (!HasStoredData()) {
        return {};
    }
    const std::string aside = storageName_ + ".unreadable";
    preferences_.SetString(aside, preferences_.GetString(storageName_));
    if (!companion.empty()) {
        preferences_.SetString(aside + ".key", std::string(companion));
    }
    preferences_.DeleteKey(storageName_);
    Flush();
    return "preference entry " + aside;
}

} // namespace Larkspur::Persistence
