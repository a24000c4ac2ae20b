/*
 * Turns the save's JSON into enciphered Base64 text and back, and looks after the key and vector
 * this needs. PrepareFromPreferences is the path that may create or repair them and write them to
 * the preferences; ReadFromPreferences only reads and throws when either is unusable. Both end in
 * a SaveCipher holding one fixed pair, which Encipher and Decipher share. RecoverIv rebuilds a
 * lost vector from a stored save, which works because a save's opening text is known.
 */
#include "game/persistence/SaveCipher.h"

#include "engine/core/Crypto.h"
#include "game/persistence/SaveTypeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace Larkspur::Persistence {
namespace {

constexpr std::size_t KeyBytes = 32;
constexpr std::size_t IvBytes = 16;

// Text that is not Base64 and bytes of the wrong length both count as damage, and out is then left
// as it was.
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

SaveCipher SaveCipher::PrepareFromPreferences(Engine::IPreferenceStore& preferences,
                                              const std::function<std::string()>& storedSave,
                                              Preparation& preparation) {
    // Clears what an earlier call left, since the code below sets only the fields that apply.
    preparation = Preparation();
    std::vector<std::uint8_t> key, iv;
    const bool keyRead = preferences.HasKey(KeyEntry) && Decode(preferences, KeyEntry, KeyBytes, key);
    // The vector is read only after a good key. When the key is unusable, a vector that is still
    // intact is replaced along with it.
    if (keyRead && Decode(preferences, IvEntry, IvBytes, iv)) {
        return SaveCipher(std::move(key), std::move(iv));
    }
    if (keyRead) {
        // Only the vector is gone: the key alone still reads every save it wrote.
        if (auto recovered = RecoverIv(key, storedSave())) {
            iv = std::move(*recovered);
            preparation.problem = "The save cipher vector in the preferences was missing or damaged; it was "
                                  "found again from the save.";
        } else {
            iv = Engine::Crypto::SecureRandomBytes(IvBytes);
            preparation.problem = "The save cipher vector in the preferences was missing or damaged; the key "
                                  "was kept and a new vector made.";
        }
        preferences.SetString(IvEntry, Engine::Crypto::Base64Encode(iv));
    } else {
        preparation.keyIsNew = true;
        // An entry that exists but does not decode means a key was lost. No entry at all is an
        // ordinary first start, which leaves problem empty.
        if (preferences.HasKey(KeyEntry)) {
            preparation.keyLost = true;
            preparation.problem = "The save cipher key in the preferences is damaged; a new key was made, so "
                                  "an earlier save cannot be read.";
        }
        key = Engine::Crypto::SecureRandomBytes(KeyBytes);
        iv = Engine::Crypto::SecureRandomBytes(IvBytes);
        preferences.SetString(KeyEntry, Engine::Crypto::Base64Encode(key));
        preferences.SetString(IvEntry, Engine::Crypto::Base64Encode(iv));
    }
    // A failed write is reported, not thrown: the cipher still works for this run, and the message
    // is added after an earlier one instead of replacing it.
    try {
        preferences.Save();
    } catch (const std::exception& e) {
        preparation.problem += std::string(preparation.problem.empty() ? "" : " ") +
                               "Could not write the preferences: " + e.what();
    }
    return SaveCipher(std::move(key), std::move(iv));
}

std::optional<std::vector<std::uint8_t>> SaveCipher::RecoverIv(const std::vector<std::uint8_t>& key,
                                                               std::string_view storedText) {
    // Every save begins {"$type":"<root tag>", whose first block is known. Deciphering with a zero
    // vector gives that block XOR the true vector, and the rest of the text as it is.
    const std::string knownStart = "{\"$type\":\"" + std::string(SaveTypeRegistry::RootTag);
    // The fixed opening has 10 characters, so the first block is {"$type":"System and the second
    // begins .Collections.Gen. At least two blocks, 32 bytes, are needed: one to solve for the
    // vector and one to check the key.
    const auto cipher = Engine::Crypto::Base64Decode(storedText);
    if (key.size() != KeyBytes || !cipher || cipher->size() < 2 * IvBytes) {
        return std::nullopt;
    }
    // Padding alone does not prove the key, since about one wrong key in 256 passes by chance;
    // that is why the second block's text is compared as well.
    std::vector<std::uint8_t> plain;
    try {
        plain = Engine::Crypto::AesCbcDecrypt(key, std::vector<std::uint8_t>(IvBytes, 0), *cipher);
    } catch (const Engine::Crypto::CryptoError&) {
        return std::nullopt; // another key: the padding does not check out
    }
    // The second block must read on as the tag does, or the key is not the one that wrote it.
    if (plain.size() < knownStart.size() ||
        !std::equal(knownStart.begin() + IvBytes, knownStart.end(), plain.begin() + IvBytes)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> iv(IvBytes);
    // For example, if the known byte is 0x7B and the vector's byte 0x5A, the zero-vector result is
    // 0x21, and 0x21 XOR 0x7B gives 0x5A back.
    for (std::size_t i = 0; i < IvBytes; ++i) {
        iv[i] = static_cast<std::uint8_t>(plain[i] ^ static_cast<std::uint8_t>(knownStart[i]));
    }
    return iv;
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
    // The vector is not stored with the text, so reading it back needs the same pair from the
    // preferences.
    Engine::Crypto::AesCbcEncryptToBase64(key_, iv_, std::span(bytes, plainText.size()), stored);
    return stored;
}

std::string SaveCipher::Decipher(std::string_view storedText) const {
    const auto cipher = Engine::Crypto::Base64Decode(storedText);
    if (!cipher) {
        throw std::runtime_error("the save is not valid Base64");
    }
    std::string plain;
    // In CBC the vector affects only the first block. With the right key and a wrong vector, a
    // longer text still passes the padding check, but its first 16 bytes come out wrong.
    Engine::Crypto::AesCbcDecryptToText(key_, iv_, *cipher, plain);
    return plain;
}

} // namespace Larkspur::Persistence
