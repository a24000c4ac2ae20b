// The two implementations behind Engine::Crypto. The desktop uses OpenSSL; the browser build, which
// has no OpenSSL, uses the portable one (tiny-AES-c with PKCS#7 done here, Base64 of our own and
// the system's getentropy, which the browser serves from crypto.getRandomValues). Both produce the
// same bytes for the same key, vector and text, so a save moves between the builds unchanged.
//
// Crypto.cpp checks the arguments (key and vector sizes, canonical Base64, cipher text length)
// before calling either, and picks one at build time: LARKSPUR_CRYPTO_PORTABLE selects the
// portable one. The portable one is a library of its own so that the desktop's tests can compare
// the two.
#pragma once

#include "engine/core/Crypto.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Crypto {

inline constexpr const char* BadPaddingMessage = "AES decryption failed: bad padding or wrong key";

namespace OpenSslBackend {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// text is canonical Base64 that ends in padding "=" signs.
std::optional<std::vector<std::uint8_t>> Base64DecodeCanonical(std::string_view text, int padding);
// Throws CryptoError when the secure source fails.
void FillRandom(std::span<std::uint8_t> bytes);
// AES-256-CBC with PKCS#7 padding; the input of a decryption is a non-empty whole number of
// blocks. Throws CryptoError with BadPaddingMessage when the padding does not check out.
std::vector<std::uint8_t> AesCbc(bool encrypt, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input);

// The cipher text of plain as Base64, into out (replaced).
void AesCbcEncryptToBase64(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::string& out);
// The plain text of cipher (a non-empty whole number of blocks), into out (replaced).
void AesCbcDecryptToText(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher, std::string& out);

} // namespace OpenSslBackend

namespace PortableBackend {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// text is canonical Base64 that ends in padding "=" signs.
std::optional<std::vector<std::uint8_t>> Base64DecodeCanonical(std::string_view text, int padding);
// Throws CryptoError when the secure source fails.
void FillRandom(std::span<std::uint8_t> bytes);
// AES-256-CBC with PKCS#7 padding; the input of a decryption is a non-empty whole number of
// blocks. Throws CryptoError with BadPaddingMessage when the padding does not check out.
std::vector<std::uint8_t> AesCbc(bool encrypt, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input);

// The cipher text of plain as Base64, into out (replaced).
void AesCbcEncryptToBase64(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::string& out);
// The plain text of cipher (a non-empty whole number of blocks), into out (replaced).
void AesCbcDecryptToText(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher, std::string& out);

} // namespace PortableBackend

} // namespace Engine::Crypto
