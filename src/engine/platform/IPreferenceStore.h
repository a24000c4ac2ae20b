// Player preferences (volume, language, last tab...) as a small typed
// key-value store, the engine's equivalent of "player prefs".
//
// Each key holds exactly one of a string, a float or an int. Reading a key as
// a type it does not hold gives the default instead of converting, so a
// setting changed from int to float between versions falls back cleanly
// rather than being misread. Setters only change memory; Save() persists, so
// a burst of changes costs one write.
#pragma once

#include <string>

namespace Engine {

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;

    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    virtual float GetFloat(const std::string& key, float defaultValue = 0) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;

    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every change since the last Save() to persistent storage.
    virtual void Save() = 0;
};

} // namespace Engine
