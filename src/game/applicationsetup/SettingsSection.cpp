/*
 * Maps typed reads and writes onto the preference store of the current World. Each call looks the
 * store up afresh and builds the full key from the short name, so a section holds no setting
 * values itself. Without a store, writes do nothing and reads give the caller's default.
 */
#include "game/applicationsetup/SettingsSection.h"

#include "engine/World.h"
#include "engine/platform/IPreferenceStore.h"

namespace Larkspur::ApplicationSetup::Settings::Sections {

Engine::IPreferenceStore* SettingsSection::Store() {
    Engine::World* world = Engine::World::Current();
    return world && world->GetPlatform().preferences ? world->GetPlatform().preferences : nullptr;
}

std::string SettingsSection::Key(std::string_view name) const {
    std::string key = format;
    // Only the first {0} is replaced, so "UiScale" becomes "LKP_UserPrefs_UiScale". A format
    // without {0} would give every setting the same key.
    if (const auto at = key.find("{0}"); at != std::string::npos) {
        key.replace(at, 3, name);
    }
    return key;
}

void SettingsSection::SetValue(const std::string& value, std::string_view key) {
    if (Engine::IPreferenceStore* store = Store()) {
        store->SetString(Key(key), value);
        store->Save();
    }
}

void SettingsSection::SetValue(float value, std::string_view key) {
    if (Engine::IPreferenceStore* store = Store()) {
        store->SetFloat(Key(key), value);
        store->Save();
    }
}

void SettingsSection::SetValue(int value, std::string_view key) {
    if (Engine::IPreferenceStore* store = Store()) {
        store->SetInt(Key(key), value);
        store->Save();
    }
}

void SettingsSection::SetValue(bool value, std::string_view key) {
    // The conditional yields an int, which picks the integer overload; that one does the saving.
    SetValue(value ? 1 : 0, key);
}

std::string SettingsSection::GetValue(std::string_view key, const std::string& defaultValue) const {
    const Engine::IPreferenceStore* store = Store();
    return store ? store->GetString(Key(key), defaultValue) : defaultValue;
}

float SettingsSection::GetValue(std::string_view key, float defaultValue) const {
    const Engine::IPreferenceStore* store = Store();
    return store ? store->GetFloat(Key(key), defaultValue) : defaultValue;
}

float SettingsSection::GetValue(std::string_view key, int defaultValue) const {
    const Engine::IPreferenceStore* store = Store();
    // Callers that need an integer cast back, as NotationSection does.
    return static_cast<float>(store ? store->GetInt(Key(key), defaultValue) : defaultValue);
}

bool SettingsSection::GetValue(std::string_view key, bool defaultValue) const {
    const Engine::IPreferenceStore* store = Store();
    const int fallback = defaultValue ? 1 : 0;
    // Only 1 counts as true: a stored 2 reads as false, even when the default is true.
    return (store ? store->GetInt(Key(key), fallback) : fallback) == 1;
}

} // namespace Larkspur::ApplicationSetup::Settings::Sections
