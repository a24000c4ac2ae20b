// The cipher of the save file: AES-256-CBC with PKCS#7 padding over the UTF-8 JSON, then standard
// Base64. One key and vector per installation, kept in the preference store under "Larkspur_K" and
// "Larkspur_I" (Base64) and created at the first start.
#pragma once

#include "engine/platform/IPreferenceStore.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Larkspur::Persistence {

class SaveCipher {
public:
    static constexpr const char* KeyEntry = "Larkspur_K";
    static constexpr const char* IvEntry = "Larkspur_I";

    SaveCipher(std::vector<std::uint8_t> key, std::vector<std::uint8_t> iv)
        : key_(std::move(key)), iv_(std::move(iv)) {}

    // What PrepareFromPreferences found; problem is empty when the key and vector were read as stored.
    struct Preparation {
        std::string problem;
        bool keyIsNew = false; // made now: it did not write any earlier save
        bool keyLost = false;  // made now although the preferences held a key, now unusable
    };

    // Reads the key and vector, or makes new ones (and flushes the store) when there are none. A
    // good key with a missing or damaged vector is kept, and the vector found again from the save
    // file's text (which storedSave reads, only then) when it was enciphered with that key;
    // otherwise a new vector is made. Throws only when the secure random source fails.
    static SaveCipher PrepareFromPreferences(Engine::IPreferenceStore& preferences,
                                             const std::function<std::string()>& storedSave,
                                             Preparation& preparation);
    // The vector key enciphered storedText with, from its first block, which always holds the same
    // text: the start of the root's type tag. nullopt when the text was not enciphered with key.
    static std::optional<std::vector<std::uint8_t>> RecoverIv(const std::vector<std::uint8_t>& key,
                                                              std::string_view storedText);
    // Reads an existing key and vector without creating any; throws std::runtime_error when absent.
    static SaveCipher ReadFromPreferences(const Engine::IPreferenceStore& preferences);

    std::string Encipher(std::string_view plainText) const;
    // Throws on text that is not Base64 of a cipher text made with this key (message says why).
    std::string Decipher(std::string_view storedText) const;

    const std::vector<std::uint8_t>& Key() const { return key_; }
    const std::vector<std::uint8_t>& Iv() const { return iv_; }

private:
    std::vector<std::uint8_t> key_;
    std::vector<std::uint8_t> iv_;
};

} // namespace Larkspur::Persistence
