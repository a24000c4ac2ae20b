// Small cryptographic helpers used by the save system: Base64 text encoding,
// secure random bytes and AES-256-CBC with PKCS#7 padding.
//
// On the desktop everything goes through OpenSSL 3's EVP layer, so the
// primitives are the audited ones. The browser build has no OpenSSL and uses
// tiny-AES-c instead (crypto/CryptoBackend.h); both give the same bytes.
// Base64 decoding is strict except for whitespace: line breaks and blanks,
// which text editors and mail programs add, are skipped as a standard Base64
// reader does; anything else that is not canonical Base64 (wrong padding,
// other characters) means corruption and is refused rather than silently
// repaired. Failures of the cipher are reported as
// CryptoError with a reason a person can read in a log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Crypto {

// Raised for any failure of the cipher library or of the caller's arguments (key/iv sizes).
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t AesKeySize = 32;
inline constexpr std::size_t AesIvSize = 16;
inline constexpr std::size_t AesBlockSize = 16;

// Standard-alphabet Base64 with "=" padding and no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Decodes canonical Base64, skipping spaces, tabs and line breaks anywhere;
// nullopt for a length (without them) that is not a multiple of 4, characters
// outside the alphabet or misplaced padding.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

// Cryptographically secure random bytes (RAND_bytes, or getentropy in the browser).
std::vector<std::uint8_t> SecureRandomBytes(std::size_t count);

// AES-256-CBC with PKCS#7 padding. key must be 32 bytes and iv 16 bytes.
std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> plain);

// Base64Encode(AesCbcEncrypt(key, iv, plain)) written over out, in one pass: the plain text is
// enciphered a piece at a time into a small buffer and each piece encoded straight into out, which
// is sized once. Used for the save, so the cipher text is never held whole.
void AesCbcEncryptToBase64(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::string& out);

// AesCbcDecrypt(key, iv, cipher) as text, written over out (sized once, no copy); throws as it does.
void AesCbcDecryptToText(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher, std::string& out);

// Inverse of AesCbcEncrypt; throws CryptoError when the cipher text is
// malformed or the padding does not check out (usually a wrong key).
std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> cipher);

} // namespace Engine::Crypto
