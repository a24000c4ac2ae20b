// SettingsSection: typed access to the user's settings in the engine's preference store (not in
// the save file), every key written as "LKP_UserPrefs_{0}" with {0} the key's name. Each write is
// saved at once, so a setting survives however the game ends.
#pragma once

#include <string>
#include <string_view>

namespace Engine {
class IPreferenceStore;
}

namespace Larkspur::ApplicationSetup::Settings::Sections {

class SettingsSection {
public:
    SettingsSection() : format("LKP_UserPrefs_{0}") {}
    virtual ~SettingsSection() = default;

    void SetValue(const std::string& value, std::string_view key);
    void SetValue(const char* value, std::string_view key) { SetValue(std::string(value), key); }
    void SetValue(float value, std::string_view key);
    void SetValue(int value, std::string_view key);
    // Stored as the integer 1 or 0.
    void SetValue(bool value, std::string_view key);

    std::string GetValue(std::string_view key, const std::string& defaultValue) const;
    std::string GetValue(std::string_view key, const char* defaultValue) const {
        return GetValue(key, std::string(defaultValue));
    }
    float GetValue(std::string_view key, float defaultValue) const;
    // The stored integer (or the default), as a float.
    float GetValue(std::string_view key, int defaultValue) const;
    // True when the stored integer (or the default taken as 1 or 0) is 1.
    bool GetValue(std::string_view key, bool defaultValue) const;

    // The preference key of a key name.
    std::string Key(std::string_view name) const;

protected:
    std::string format;

private:
    // The current World's store, or null outside a World (settings then read their defaults).
    static Engine::IPreferenceStore* Store();
};

} // namespace Larkspur::ApplicationSetup::Settings::Sections
