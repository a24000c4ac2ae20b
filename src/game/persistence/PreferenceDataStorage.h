// The save as one entry of the preference store; an alternative to the file storage.
#pragma once

#include "engine/platform/IPreferenceStore.h"
#include "game/persistence/ISerializedDataStorage.h"

namespace Larkspur::Persistence {

class PreferenceDataStorage final : public ISerializedDataStorage {
public:
    PreferenceDataStorage(std::string storageName, Engine::IPreferenceStore& preferences)
        : storageName_(std::move(storageName)), preferences_(preferences) {}

    void SaveToStorage(const std::string& data) override;
    std::optional<std::string> GetFromStorage() override;
    bool HasStoredData() const override { return preferences_.HasKey(storageName_); }
    void ClearStorage() override;
    void Initialize() override {}
    std::string KeepUnreadableData(std::string_view companion) override;
    std::string Describe() const override { return "preference entry " + storageName_; }

private:
    void Flush();
    std::string storageName_;
    Engine::IPreferenceStore& preferences_;
};

} // namespace Larkspur::Persistence
