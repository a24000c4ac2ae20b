/*
 * Provides Base64, random bytes and AES-CBC on top of a backend chosen at compile time. The code
 * here checks the input and the backend does the actual work, so each entry point must finish its
 * checks before handing over. The two kinds of bad input are reported differently: malformed
 * Base64 gives an empty optional, while wrong AES sizes throw CryptoError.
 */
#include "engine/core/Crypto.h"

#include "engine/core/crypto/CryptoBackend.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace Engine::Crypto {
namespace {

#if defined(LARKSPUR_CRYPTO_PORTABLE)
namespace Backend = PortableBackend;
#else
namespace Backend = OpenSslBackend;
#endif

// What each byte is to a Base64 reader, looked up rather than compared: a save is read a character
// at a time several times over.
enum : unsigned char { Other = 0, Letter = 1, Blank = 2 };
// Filled at compile time. "=" stays Other, neither letter nor blank, so padding survives the
// stripping of blanks and fails the letter test.
constexpr std::array<unsigned char, 256> CharacterClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '/') {
            classes[static_cast<std::size_t>(c)] = Letter;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            classes[static_cast<std::size_t>(c)] = Blank;
        }
    }
    return classes;
}();

unsigned char ClassOf(char c) {
    // Plain char may be signed; without the cast, a byte above 127 could become a negative number
    // and index outside the table.
    return CharacterClasses[static_cast<unsigned char>(c)];
}

bool IsBase64Letter(char c) {
    return ClassOf(c) == Letter;
}

bool IsBlank(char c) {
    return ClassOf(c) == Blank;
}

// The caller must already know that c is a Base64 letter: whatever matches no test comes out as
// 63, the value of "/". CanonicalPadding checks the letters before calling this.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    return c == '+' ? 62 : 63;
}

// Number of "=" at the end of canonical Base64, or -1 when the text is not
// canonical: padding only in the last one or two places, and the bits that
// the padding leaves unused must be zero so every byte string has exactly
// one encoding.
int CanonicalPadding(std::string_view text) {
    if (text.size() % 4 != 0) {
        return -1;
    }
    const std::size_t size = text.size();
    int padding = 0;
    // A non-empty text has at least four characters here, so looking back two or three places
    // stays in range. Empty text passes with padding 0.
    if (size > 0 && text[size - 1] == '=') {
        padding = (text[size - 2] == '=') ? 2 : 1;
    }
    const std::size_t letters = size - static_cast<std::size_t>(padding);
    // Also catches a misplaced "=": "A===" counts as padding 2, which leaves "A=" to be tested,
    // and that fails.
    if (!std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(letters), IsBase64Letter)) {
        return -1;
    }
    // Two letters carry 12 bits for one byte, so the low four must be zero. "TQ==" passes, as Q is
    // 16; "TR==" fails, as R is 17 and leaves 1.
    if (padding == 2 && (Base64Value(text[size - 3]) & 0x0f) != 0) {
        return -1;
    }
    // Three letters carry 18 bits for two bytes, so the low two must be zero. "TWE=" passes, as E
    // is 4; "TWF=" fails, as F is 5 and leaves 1.
    if (padding == 1 && (Base64Value(text[size - 2]) & 0x03) != 0) {
        return -1;
    }
    return padding;
}

// Run first by all four AES functions, so the backend receives only keys and ivs of the exact
// size.
void CheckKeyAndIv(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != AesKeySize) {
        throw CryptoError(fmt::format("AES key must be {} bytes, got {}", AesKeySize, key.size()));
    }
    if (iv.size() != AesIvSize) {
        throw CryptoError(fmt::format("AES iv must be {} bytes, got {}", AesIvSize, iv.size()));
    }
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    return Backend::Base64Encode(bytes);
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    // A lookup per character: a search of the blanks for each one (find_first_of) took longer than
    // the decoding itself.
    std::string compact;
    // Text without blanks is decoded in place; only text with line breaks or spaces pays for a
    // copy.
    if (std::any_of(text.begin(), text.end(), IsBlank)) {
        compact.reserve(text.size());
        for (const char c : text) {
            if (!IsBlank(c)) {
                compact.push_back(c);
            }
        }
        // text now views compact, which is declared outside this block so that it lives until
        // decoding is done.
        text = compact;
    }
    const int padding = CanonicalPadding(text);
    if (padding < 0) {
        return std::nullopt;
    }
    return Backend::Base64DecodeCanonical(text, padding);
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    Backend::FillRandom(bytes);
    return bytes;
}

std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> plain) {
    CheckKeyAndIv(key, iv);
    return Backend::AesCbc(true, key, iv, plain);
}

std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> cipher) {
    CheckKeyAndIv(key, iv);
    // Needs its own test, since a length of 0 would pass the block-size test below.
    if (cipher.empty()) {
        throw CryptoError("AES decryption failed: cipher text is empty");
    }
    // CBC cipher text is made of whole 16-byte blocks, so 32 bytes pass and 20 do not.
    if (cipher.size() % AesBlockSize != 0) {
        throw CryptoError("AES decryption failed: cipher text length is not a multiple of the block size");
    }
    return Backend::AesCbc(false, key, iv, cipher);
}

void AesCbcEncryptToBase64(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::string& out) {
    // Throws before out is handed to the backend, so a wrong key or iv size leaves the caller's
    // string as it was.
    CheckKeyAndIv(key, iv);
    Backend::AesCbcEncryptToBase64(key, iv, plain, out);
}

// Makes the same checks as AesCbcDecrypt, in the same order and with the same messages; a change
// to one belongs in the other too. out is not touched until they pass.
void AesCbcDecryptToText(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher, std::string& out) {
    CheckKeyAndIv(key, iv);
    if (cipher.empty()) {
        throw CryptoError("AES decryption failed: cipher text is empty");
    }
    if (cipher.size() % AesBlockSize != 0) {
        throw CryptoError("AES decryption failed: cipher text length is not a multiple of the block size");
    }
    Backend::AesCbcDecryptToText(key, iv, cipher, out);
}

} // namespace Engine::Crypto
