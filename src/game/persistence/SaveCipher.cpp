#include "game/persistence/SaveCipher.h"

#include "engine/core/Crypto.h"

#include <stdexcept>

namespace Larkspur::Persistence {
namespace {

constexpr std::size_t KeyBytes = 32;
constexpr std::size_t IvBytes = 16;

bool Decode(const Engine::IPreferenceStore& preferences, const char* entry, std::size_t size,
            std::vector<std::uint8_t>& out) {
    auto decoded = Engine::Crypto::Base64Decode(preferences.GetString(entry));
    if (!decoded || decoded->size() != size) {
        return false;
    }
    out = std::move(*decoded);
    return true;
}

} // namespace

SaveCipher SaveCipher::PrepareFromPreferences(Engine::IPreferenceStore& preferences, std::string& problem) {
    problem.clear();
    if (preferences.HasKey(KeyEntry)) {
        std::vector<std::uint8_t> key, iv;
        if (Decode(preferences, KeyEntry, KeyBytes, key) && Decode(preferences, IvEntry, IvBytes, iv)) {
            return SaveCipher(std::move(key), std::move(iv));
        }
        problem = "The save cipher key in the preferences is damaged; a new key was made, so an earlier save "
                  "cannot be read.";
    }
    auto key = Engine::Crypto::SecureRandomBytes(KeyBytes);
    auto iv = Engine::Crypto::SecureRandomBytes(IvBytes);
    preferences.SetString(KeyEntry, Engine::Crypto::Base64Encode(key));
    preferences.SetString(IvEntry, Engine::Crypto::Base64Encode(iv));
    try {
        preferences.Save();
    } catch (const std::exception& e) {
        problem += std::string(problem.empty() ? "" : " ") + "Could not write the preferences: " + e.what();
    }
    return SaveCipher(std::move(key), std::move(iv));
}

SaveCipher SaveCipher::ReadFromPreferences(const Engine::IPreferenceStore& preferences) {
    std::vector<std::uint8_t> key, iv;
    if (!preferences.HasKey(KeyEntry)) {
        throw std::runtime_error("the preferences hold no save key (\"" + std::string(KeyEntry) + "\")");
    }
    if (!Decode(preferences, KeyEntry, KeyBytes, key) || !Decode(preferences, IvEntry, IvBytes, iv)) {
        throw std::runtime_error("the save key in the preferences is damaged");
    }
    return SaveCipher(std::move(key), std::move(iv));
}

std::string SaveCipher::Encipher(std::string_view plainText) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plainText.data());
    std::string stored;
    Engine::Crypto::AesCbcEncryptToBase64(key_, iv_, std::span(bytes, plainText.size()), stored);
    return stored;
}

std::string SaveCipher::Decipher(std::string_view storedText) const {
    const auto cipher = Engine::Crypto::Base64Decode(storedText);
    if (!cipher) {
        throw std::runtime_error("the save is not valid Base64");
    }
    std::string plain;
    Engine::Crypto::AesCbcDecryptToText(key_, iv_, *cipher, plain);
    return plain;
}

} // namespace Larkspur::Persistence
