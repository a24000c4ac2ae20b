/*
 * Does Base64 by hand, takes random bytes from getentropy and runs AES-256-CBC through tiny-AES-c.
 * AesCbc is the core: it copies the input, runs the cipher in place, and adds, checks and strips
 * the padding itself, since the library does not. The two functions that take or give text are
 * built on it, so the whole plain and cipher data are in memory together.
 */
#include "engine/core/crypto/CryptoBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/random.h>
#include <unistd.h>

// tiny-AES-c is C and its header has no C++ guard of its own.
extern "C" {
#include <aes.h>
}

// The key size is fixed when the library is compiled; a 16-byte build would use only the first
// half of the key and its output would not be AES-256.
static_assert(AES_KEYLEN == 32, "tiny-AES-c must be compiled with AES256=1");

namespace Engine::Crypto::PortableBackend {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// getentropy serves at most 256 bytes a call.
constexpr std::size_t EntropyChunk = 256;

// Gives the character's index in Alphabet: 'a' is 26, '0' is 52. Whatever is not a letter, a digit
// or '+' comes out as 63, so the text must have been checked before.
std::uint32_t Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<std::uint32_t>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint32_t>(c - 'a' + 26);
    }
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0' + 52);
    }
    return c == '+' ? 62u : 63u;
}

// The round keys are as secret as the key; clear them in a way the compiler keeps.
void Wipe(AES_ctx& context) {
    volatile std::uint8_t* bytes = reinterpret_cast<volatile std::uint8_t*>(&context);
    for (std::size_t i = 0; i < sizeof context; ++i) {
        bytes[i] = 0;
    }
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap around for fewer than three bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        // "Man" packs to 4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += Alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "M" gives 19 and 16, so "TQ==", and "Ma" gives
        // "TWE=".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) {
            group |= std::uint32_t{bytes[i + 1]} << 8;
        }
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += rest == 2 ? Alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

// The text's length must be a multiple of 4, as each pass reads four characters. This version
// returns a value for whatever it is given, never nullopt.
std::optional<std::vector<std::uint8_t>> Base64DecodeCanonical(std::string_view text, int padding) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            group = (group << 6) | (c == '=' ? 0u : Base64Value(c));
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        bytes.push_back(static_cast<std::uint8_t>(group));
    }
    // Each '=' went in as six zero bits, so "TQ==" gave 4D 00 00; padding 2 leaves 4D.
    bytes.resize(bytes.size() - static_cast<std::size_t>(padding));
    return bytes;
}

void FillRandom(std::span<std::uint8_t> bytes) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += EntropyChunk) {
        // getentropy refuses a larger request instead of shortening it; 300 bytes go as 256 and
        // 44.
        const std::size_t length = std::min(EntropyChunk, bytes.size() - offset);
        if (::getentropy(bytes.data() + offset, length) != 0) {
            throw CryptoError(std::string("getentropy failed: ") + std::strerror(errno));
        }
    }
}

// For decryption the input must be a non-empty whole number of 16-byte blocks: the library works
// block by block, and the last byte is read as the padding count.
std::vector<std::uint8_t> AesCbc(bool encrypt, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> buffer(input.begin(), input.end());
    if (encrypt) {
        // PKCS#7: 1 to 16 bytes, each holding the count, so that a whole block of padding follows
        // an input that is already a whole number of blocks.
        const std::size_t pad = AesBlockSize - input.size() % AesBlockSize;
        buffer.insert(buffer.end(), pad, static_cast<std::uint8_t>(pad));
    }
    AES_ctx context;
    AES_init_ctx_iv(&context, key.data(), iv.data());
    if (encrypt) {
        AES_CBC_encrypt_buffer(&context, buffer.data(), buffer.size());
    } else {
        AES_CBC_decrypt_buffer(&context, buffer.data(), buffer.size());
    }
    // Done before the padding check, so the round keys are cleared on the throwing path as well.
    Wipe(context);
    if (encrypt) {
        return buffer;
    }
    const std::uint8_t pad = buffer.back();
    // The range test comes first: it keeps buffer.end() - pad inside the buffer, which holds at
    // least one block.
    const bool padded =
        pad >= 1 && pad <= AesBlockSize &&
        std::all_of(buffer.end() - pad, buffer.end(), [pad](std::uint8_t b) { return b == pad; });
    if (!padded) {
        throw CryptoError(BadPaddingMessage);
    }
    buffer.resize(buffer.size() - pad);
    return buffer;
}

// The browser's saves are small; these compose the whole-buffer steps.
void AesCbcEncryptToBase64(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::string& out) {
    // out is assigned only after both steps have succeeded, so a throw leaves it as it was.
    out = Base64Encode(AesCbc(true, key, iv, plain));
}

void AesCbcDecryptToText(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher, std::string& out) {
    const std::vector<std::uint8_t> plain = AesCbc(false, key, iv, cipher);
    out.assign(plain.begin(), plain.end());
}

} // namespace Engine::Crypto::PortableBackend
