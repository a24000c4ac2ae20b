#include "engine/core/Crypto.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Engine::Crypto {
namespace {

// OpenSSL takes int lengths; work in chunks well below INT_MAX so that no
// size_t ever has to be narrowed unchecked. Multiples of 3 and 4 keep Base64
// chunks aligned to whole groups.
constexpr std::size_t EncodeChunk = 3 * 16384;
constexpr std::size_t DecodeChunk = 4 * 16384;
constexpr std::size_t CipherChunk = 1 << 20;

// Appends the oldest queued OpenSSL error (if any) and clears the queue.
[[noreturn]] void ThrowOpenSsl(const std::string& what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        throw CryptoError(what);
    }
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    throw CryptoError(fmt::format("{}: {}", what, buffer));
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// What each byte is to a Base64 reader, looked up rather than compared: a save is read a character
// at a time several times over.
enum : unsigned char { Other = 0, Letter = 1, Blank = 2 };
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
    return CharacterClasses[static_cast<unsigned char>(c)];
}

bool IsBase64Letter(char c) {
    return ClassOf(c) == Letter;
}

bool IsBlank(char c) {
    return ClassOf(c) == Blank;
}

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
    if (size > 0 && text[size - 1] == '=') {
        padding = (text[size - 2] == '=') ? 2 : 1;
    }
    const std::size_t letters = size - static_cast<std::size_t>(padding);
    if (!std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(letters), IsBase64Letter)) {
        return -1;
    }
    if (padding == 2 && (Base64Value(text[size - 3]) & 0x0f) != 0) {
        return -1;
    }
    if (padding == 1 && (Base64Value(text[size - 2]) & 0x03) != 0) {
        return -1;
    }
    return padding;
}

void CheckKeyAndIv(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != AesKeySize) {
        throw CryptoError(fmt::format("AES key must be {} bytes, got {}", AesKeySize, key.size()));
    }
    if (iv.size() != AesIvSize) {
        throw CryptoError(fmt::format("AES iv must be {} bytes, got {}", AesIvSize, iv.size()));
    }
}

CipherContext StartCipher(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        ThrowOpenSsl("cannot allocate cipher context");
    }
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1) {
        ThrowOpenSsl("cannot initialise AES-256-CBC");
    }
    return context;
}

// Runs one AES-256-CBC pass; encrypt selects the direction. Decryption
// failures in the final block are reported by the caller-friendly reason.
std::vector<std::uint8_t> RunCipher(bool encrypt, std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input) {
    CipherContext context = StartCipher(encrypt, key, iv);
    std::vector<std::uint8_t> output(input.size() + AesBlockSize);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < input.size(); offset += CipherChunk) {
        const int length = static_cast<int>(std::min(CipherChunk, input.size() - offset));
        int produced = 0;
        if (EVP_CipherUpdate(context.get(), output.data() + written, &produced, input.data() + offset,
                             length) != 1) {
            ThrowOpenSsl(encrypt ? "AES encryption failed" : "AES decryption failed");
        }
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &produced) != 1) {
        if (!encrypt) {
            ERR_clear_error();
            throw CryptoError("AES decryption failed: bad padding or wrong key");
        }
        ThrowOpenSsl("AES encryption failed");
    }
    written += static_cast<std::size_t>(produced);
    output.resize(written);
    return output;
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::vector<unsigned char> buffer(EncodeChunk / 3 * 4 + 1);
    for (std::size_t offset = 0; offset < bytes.size(); offset += EncodeChunk) {
        const int length = static_cast<int>(std::min(EncodeChunk, bytes.size() - offset));
        const int produced = EVP_EncodeBlock(buffer.data(), bytes.data() + offset, length);
        text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(produced));
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    // A lookup per character: a search of the blanks for each one (find_first_of) took longer than
    // the decoding itself.
    std::string compact;
    if (std::any_of(text.begin(), text.end(), IsBlank)) {
        compact.reserve(text.size());
        for (const char c : text) {
            if (!IsBlank(c)) {
                compact.push_back(c);
            }
        }
        text = compact;
    }
    const int padding = CanonicalPadding(text);
    if (padding < 0) {
        return std::nullopt;
    }
    // Decoded in place, a whole number of groups at a time.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += DecodeChunk) {
        const int length = static_cast<int>(std::min(DecodeChunk, text.size() - offset));
        const int produced = EVP_DecodeBlock(
            bytes.data() + written, reinterpret_cast<const unsigned char*>(text.data() + offset), length);
        if (produced < 0) {
            return std::nullopt;
        }
        written += static_cast<std::size_t>(produced);
    }
    // EVP_DecodeBlock turns padding into zero bytes; drop them.
    bytes.resize(written - static_cast<std::size_t>(padding));
    return bytes;
}

std::vector<std::uint8_t> SecureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t offset = 0; offset < count; offset += CipherChunk) {
        const int length = static_cast<int>(std::min(CipherChunk, count - offset));
        if (RAND_bytes(bytes.data() + offset, length) != 1) {
            ThrowOpenSsl("RAND_bytes failed");
        }
    }
    return bytes;
}

std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> plain) {
    CheckKeyAndIv(key, iv);
    return RunCipher(true, key, iv, plain);
}

std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> cipher) {
    CheckKeyAndIv(key, iv);
    if (cipher.empty()) {
        throw CryptoError("AES decryption failed: cipher text is empty");
    }
    if (cipher.size() % AesBlockSize != 0) {
        throw CryptoError("AES decryption failed: cipher text length is not a multiple of the block size");
    }
    return RunCipher(false, key, iv, cipher);
}

void AesCbcEncryptToBase64(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::string& out) {
    CheckKeyAndIv(key, iv);
    CipherContext context = StartCipher(true, key, iv);
    // A piece is a whole number of Base64 groups and of cipher blocks, so pieces encode alone; the
    // buffer also holds what the cipher gives beyond the piece (a block it held back) and the
    // bytes short of a group carried to the next piece.
    constexpr std::size_t Piece = EncodeChunk;
    static_assert(Piece % 3 == 0 && Piece % AesBlockSize == 0);
    std::vector<unsigned char> buffer(Piece + 2 * AesBlockSize + 3);
    const std::size_t cipherSize = (plain.size() / AesBlockSize + 1) * AesBlockSize;
    // One byte more for the terminator EVP_EncodeBlock writes after each piece.
    out.resize((cipherSize + 2) / 3 * 4 + 1);
    std::size_t pending = 0;
    std::size_t written = 0;
    const auto encode = [&](std::size_t count) {
        written += static_cast<std::size_t>(EVP_EncodeBlock(
            reinterpret_cast<unsigned char*>(out.data()) + written, buffer.data(), static_cast<int>(count)));
        std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(count),
                  buffer.begin() + static_cast<std::ptrdiff_t>(pending), buffer.begin());
        pending -= count;
    };
    for (std::size_t offset = 0; offset < plain.size(); offset += Piece) {
        const int length = static_cast<int>(std::min(Piece, plain.size() - offset));
        int produced = 0;
        if (EVP_CipherUpdate(context.get(), buffer.data() + pending, &produced, plain.data() + offset,
                             length) != 1) {
            ThrowOpenSsl("AES encryption failed");
        }
        pending += static_cast<std::size_t>(produced);
        encode(pending / 3 * 3);
    }
    int produced = 0;
    if (EVP_CipherFinal_ex(context.get(), buffer.data() + pending, &produced) != 1) {
        ThrowOpenSsl("AES encryption failed");
    }
    pending += static_cast<std::size_t>(produced);
    encode(pending);
    out.resize(written);
}

void AesCbcDecryptToText(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher, std::string& out) {
    CheckKeyAndIv(key, iv);
    if (cipher.empty()) {
        throw CryptoError("AES decryption failed: cipher text is empty");
    }
    if (cipher.size() % AesBlockSize != 0) {
        throw CryptoError("AES decryption failed: cipher text length is not a multiple of the block size");
    }
    CipherContext context = StartCipher(false, key, iv);
    out.resize(cipher.size() + AesBlockSize);
    auto* output = reinterpret_cast<unsigned char*>(out.data());
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < cipher.size(); offset += CipherChunk) {
        const int length = static_cast<int>(std::min(CipherChunk, cipher.size() - offset));
        int produced = 0;
        if (EVP_CipherUpdate(context.get(), output + written, &produced, cipher.data() + offset, length) !=
            1) {
            ThrowOpenSsl("AES decryption failed");
        }
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    if (EVP_CipherFinal_ex(context.get(), output + written, &produced) != 1) {
        ERR_clear_error();
        throw CryptoError("AES decryption failed: bad padding or wrong key");
    }
    written += static_cast<std::size_t>(produced);
    out.resize(written);
}

} // namespace Engine::Crypto
