/*
 * Implements Base64, random bytes and AES-256-CBC on OpenSSL's EVP interface. Input is walked in
 * chunks whose length fits an int, and the counts OpenSSL returns are added up to place the next
 * chunk's output. The cipher functions each take a fresh context from StartCipher, feed it with
 * EVP_CipherUpdate and close it with EVP_CipherFinal_ex, which adds or checks the padding. AesCbc
 * goes from bytes to bytes; the other two write straight into the caller's string. OpenSSL
 * failures leave as CryptoError, except refused Base64, which gives nullopt.
 */
#include "engine/core/crypto/CryptoBackend.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Engine::Crypto::OpenSslBackend {
namespace {

// OpenSSL takes int lengths; work in chunks well below INT_MAX so that no
// size_t ever has to be narrowed unchecked. Multiples of 3 and 4 keep Base64
// chunks aligned to whole groups.
constexpr std::size_t EncodeChunk = 3 * 16384;
constexpr std::size_t DecodeChunk = 4 * 16384;
// Ciphers accept a split at any byte, since the context carries an unfinished block from one
// update to the next; so no alignment is needed here.
constexpr std::size_t CipherChunk = 1 << 20;

// Appends the oldest queued OpenSSL error (if any) and clears the queue.
[[noreturn]] void ThrowOpenSsl(const std::string& what) {
    const unsigned long code = ERR_get_error();
    // Entries left in the queue would be read by the next failure on this thread and blamed on it.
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

// key must hold 32 bytes and iv 16: only their pointers go to OpenSSL, which reads the lengths the
// cipher fixes. PKCS#7 padding stays on, as it is by default.
CipherContext StartCipher(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    // Owned from here on, so a throw below or in a caller's loop still frees the context.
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

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Four characters for each group of three bytes, started or full: 4 bytes give (4 + 2) / 3 * 4
    // = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    // The extra byte takes the terminator EVP_EncodeBlock writes but does not count in its result.
    std::vector<unsigned char> buffer(EncodeChunk / 3 * 4 + 1);
    // Only the last chunk can fall short of a multiple of 3, so '=' appears nowhere but at the end
    // of the text.
    for (std::size_t offset = 0; offset < bytes.size(); offset += EncodeChunk) {
        const int length = static_cast<int>(std::min(EncodeChunk, bytes.size() - offset));
        const int produced = EVP_EncodeBlock(buffer.data(), bytes.data() + offset, length);
        text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(produced));
    }
    return text;
}

// The text must be whole groups of four, and padding must be the number of '=' at its end. Empty
// text with padding 0 gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> Base64DecodeCanonical(std::string_view text, int padding) {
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

// A normal return means the whole span was filled; on a throw, chunks before the failing one have
// already been overwritten.
void FillRandom(std::span<std::uint8_t> bytes) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += CipherChunk) {
        const int length = static_cast<int>(std::min(CipherChunk, bytes.size() - offset));
        if (RAND_bytes(bytes.data() + offset, length) != 1) {
            ThrowOpenSsl("RAND_bytes failed");
        }
    }
}

// Runs one AES-256-CBC pass; encrypt selects the direction. Decryption
// failures in the final block are reported by the caller-friendly reason.
std::vector<std::uint8_t> AesCbc(bool encrypt, std::span<const std::uint8_t> key,
                                 std::span<const std::uint8_t> iv, std::span<const std::uint8_t> input) {
    CipherContext context = StartCipher(encrypt, key, iv);
    // Padding adds 1 to 16 bytes, so 32 bytes encrypt to 48; one spare block is enough in both
    // directions.
    std::vector<std::uint8_t> output(input.size() + AesBlockSize);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < input.size(); offset += CipherChunk) {
        const int length = static_cast<int>(std::min(CipherChunk, input.size() - offset));
        int produced = 0;
        // produced may differ from length: an unfinished block is held back, and when decrypting
        // the last whole block too, since it may turn out to be the padding.
        if (EVP_CipherUpdate(context.get(), output.data() + written, &produced, input.data() + offset,
                             length) != 1) {
            ThrowOpenSsl(encrypt ? "AES encryption failed" : "AES decryption failed");
        }
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &produced) != 1) {
        // Wrong padding and input that is not whole blocks both end here with one message. The
        // queue is emptied by hand because ThrowOpenSsl, which would do it, is bypassed.
        if (!encrypt) {
            ERR_clear_error();
            throw CryptoError(BadPaddingMessage);
        }
        ThrowOpenSsl("AES encryption failed");
    }
    written += static_cast<std::size_t>(produced);
    output.resize(written);
    return output;
}

void AesCbcEncryptToBase64(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                           std::span<const std::uint8_t> plain, std::string& out) {
    CipherContext context = StartCipher(true, key, iv);
    // A piece is a whole number of Base64 groups and of cipher blocks, so pieces encode alone; the
    // buffer also holds what the cipher gives beyond the piece (a block it held back) and the
    // bytes short of a group carried to the next piece.
    constexpr std::size_t Piece = EncodeChunk;
    static_assert(Piece % 3 == 0 && Piece % AesBlockSize == 0);
    std::vector<unsigned char> buffer(Piece + 2 * AesBlockSize + 3);
    // A whole number of blocks still gains one: 15 bytes give 16, 16 give 32. For 32 cipher bytes
    // the text below is sized (32 + 2) / 3 * 4 + 1 = 45.
    const std::size_t cipherSize = (plain.size() / AesBlockSize + 1) * AesBlockSize;
    // One byte more for the terminator EVP_EncodeBlock writes after each piece.
    out.resize((cipherSize + 2) / 3 * 4 + 1);
    std::size_t pending = 0;
    std::size_t written = 0;
    // Encodes the first count bytes of buffer and moves the rest to its front. count must be a
    // multiple of 3 except in the last call, or '=' would land in the middle of the text. The
    // terminator is not counted in written, so the next call overwrites it.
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
        // For 20 plain bytes the update gives 16, of which 15 are encoded and 1 is carried; the
        // final block makes 17, encoded as 24 characters after the first 20.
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

// Decrypts directly into out. A throw from the loop or the final step leaves out at its working
// size with what was written so far, so its content counts only after a normal return.
void AesCbcDecryptToText(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> cipher, std::string& out) {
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
        throw CryptoError(BadPaddingMessage);
    }
    written += static_cast<std::size_t>(produced);
    out.resize(written);
}

} // namespace Engine::Crypto::OpenSslBackend
