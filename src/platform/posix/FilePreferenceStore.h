// IPreferenceStore kept in one JSON file (preferences.json in the data
// folder), for example:
//
//   {
//     "musicVolume": {"float": 0.8},
//     "language": {"string": "en"},
//     "launchCount": {"int": 3}
//   }
//
// Members stay in insertion order so the file diffs calmly. A file that does
// not have exactly this shape is never overwritten in place: it is moved
// aside as "<file>.unreadable-<UTC time>" and the store starts with every
// entry that can still be read from it, written back at once to a fresh file
// (so the save's cipher key survives a damaged file), with the reason available from LoadProblem() for the
// caller to log. A file that is there but cannot be read at all (no permission) is left alone: the store
// starts empty, Unavailable() tells so, and Save() refuses to replace the file. Files are bounded to 1 MiB
// both ways. Saving goes through Files::WriteFileAtomic, so a crash mid-save keeps the previous file. Floats
// are written in their shortest round-trip form and read back to the identical bits. Not thread-safe.
#pragma once

#include "engine/platform/IPreferenceStore.h"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace Larkspur::Platform::Posix {

class FilePreferenceStore final : public Engine::IPreferenceStore {
public:
    static constexpr std::size_t MaxFileBytes = 1 << 20;

    // Loads file; a missing file is an empty store. Never throws for a bad file.
    explicit FilePreferenceStore(std::filesystem::path file);

    bool HasKey(const std::string& key) const override;

    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;

    float GetFloat(const std::string& key, float defaultValue = 0) const override;
    // Throws std::invalid_argument for NaN or infinity, which JSON cannot hold.
    void SetFloat(const std::string& key, float value) override;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;

    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // Throws std::runtime_error when the file cannot be written, was there
    // but could not be read (Unavailable), or the preferences would exceed
    // MaxFileBytes.
    void Save() override;

    // Why the file could not be loaded, what was recovered from it and where
    // it was moved; empty if fine.
    std::string LoadProblem() const { return loadProblem; }
    // Whether the file is there but could not be read at all.
    bool Unavailable() const { return unavailable; }

private:
    void Load();
    // Keeps the damaged file aside and starts with the entries recovered from its text.
    void SetAside(const std::string& reason, std::string_view text);
    // The stored {"type": value} of key when it has that type, else nullptr.
    const nlohmann::ordered_json* Find(const std::string& key, const char* type) const;

    std::filesystem::path file;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    std::string loadProblem;
    bool unavailable = false;
};

} // namespace Larkspur::Platform::Posix
