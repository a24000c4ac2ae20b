// SyncedPreferenceStore: the browser's preferences, a FilePreferenceStore in the page's data folder
// whose every Save() stamps the file and reports it through StorageSync, so that the page's
// persistent storage receives it. Everything else passes straight through.
#pragma once

#include "engine/platform/IPreferenceStore.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/web/StorageSync.h"

#include <filesystem>

namespace Larkspur::Platform::Web {

class SyncedPreferenceStore final : public Engine::IPreferenceStore {
public:
    // store keeps its entries in file; both store and sync must outlive this.
    SyncedPreferenceStore(Posix::FilePreferenceStore& store, std::filesystem::path file, StorageSync& sync)
        : store_(store), file_(std::move(file)), sync_(sync) {}

    bool HasKey(const std::string& key) const override { return store_.HasKey(key); }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return store_.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        store_.SetString(key, value);
    }
    float GetFloat(const std::string& key, float defaultValue = 0) const override {
        return store_.GetFloat(key, defaultValue);
    }
    void SetFloat(const std::string& key, float value) override { store_.SetFloat(key, value); }
    int GetInt(const std::string& key, int defaultValue = 0) const override {
        return store_.GetInt(key, defaultValue);
    }
    void SetInt(const std::string& key, int value) override { store_.SetInt(key, value); }
    void DeleteKey(const std::string& key) override { store_.DeleteKey(key); }
    void DeleteAll() override { store_.DeleteAll(); }
    void Save() override;

private:
    Posix::FilePreferenceStore& store_;
    std::filesystem::path file_;
    StorageSync& sync_;
};

} // namespace Larkspur::Platform::Web
