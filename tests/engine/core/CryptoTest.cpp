#include "engine/core/Crypto.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine::Crypto {
namespace {

using Bytes = std::vector<std::uint8_t>;

static_assert(std::is_base_of_v<std::runtime_error, CryptoError>);

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Sequence(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

const Bytes TestKey = Sequence(32, 0x00); // 000102...1f
const Bytes TestIv = {0x0f, 0x0e, 0x0d, 0x0c, 0x0b, 0x0a, 0x09, 0x08,
                      0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00};

// Produced by: printf 'Larkspur Market opens at dawn.' | openssl enc -aes-256-cbc
//   -K 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f
//   -iv 0f0e0d0c0b0a09080706050403020100 -base64 -A
constexpr std::string_view KnownPlain = "Larkspur Market opens at dawn.";
constexpr std::string_view KnownCipherBase64 = "2Qmhzi7u1xuyz46XsdfpPH9Sh+AhjeCAAky5MTU+PSM=";
// Same key and iv, empty input: one block of pure padding.
constexpr std::string_view EmptyCipherBase64 = "2vAVsV0lVEqVELhPttlO/Q==";

struct Base64Case {
    std::string_view plain;
    std::string_view encoded;
};

// RFC 4648 section 10 test vectors.
const Base64Case Rfc4648Cases[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesAndDecodesRfc4648Vectors) {
    for (const auto& [plain, encoded] : Rfc4648Cases) {
        SCOPED_TRACE(std::string(plain));
        EXPECT_EQ(Base64Encode(BytesOf(plain)), encoded);
        const auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, BytesOf(plain));
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAcrossChunkSizes) {
    // Large enough to cross the internal chunk boundary; every byte value
    // appears so both "+" and "/" are exercised.
    for (std::size_t size : {256u, 3u * 16384u + 1u, 200000u}) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        }
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), bytes) << "size " << size;
    }
}

TEST(Base64Test, RejectsNonCanonicalInput) {
    const std::string_view bad[] = {
        "Zg",                         // length not a multiple of 4
        "Zm9",                        // length not a multiple of 4
        "Zm9vY",                      // length not a multiple of 4
        "Zm9v\r\nYm",                 // a line break does not count towards the length
        "Zm9v YmE",                   // nor does a space
        " Zm9",                       // nor leading whitespace
        "Zm9vZg=\n",                  // a newline is no padding
        "Zm9v\tYmE",                  // nor is a tab
        "Zm=v",                       // padding in the middle of a group
        "Zg==Zm9v",                   // padding before the last group
        "Z===",                       // three padding characters
        "====",                       // nothing but padding
        "Zm9-",                       // URL-safe alphabet is not accepted
        "Zm9_",                       // URL-safe alphabet is not accepted
        "Zm9*",                       // outside the alphabet
        "Zh==",                       // non-zero bits under the padding
        "Zm9=",                       // non-zero bits under the padding
        std::string_view("Zm\0v", 4), // NUL byte
    };
    for (std::string_view text : bad) {
        EXPECT_EQ(Base64Decode(text), std::nullopt) << "accepted '" << text << "'";
    }
}

TEST(Base64Test, SkipsLineBreaksAndBlanksAsAStandardReaderDoes) {
    const std::vector<std::uint8_t> foobar = {'f', 'o', 'o', 'b', 'a', 'r'};
    for (const std::string_view text : {"Zm9vYmFy\n", "Zm9vYmFy\n\n\n\n", "Zm9v\r\nYmFy\r\n", " Zm9v YmFy ",
                                        "Zm\t9vYm\nFy", "\nZm9vYmFy"}) {
        EXPECT_EQ(Base64Decode(text), foobar) << "refused '" << text << "'";
    }
    EXPECT_EQ(Base64Decode("Zm9vYg==\n"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b'}));
    EXPECT_EQ(Base64Decode(" \n"), std::vector<std::uint8_t>{});
}

TEST(AesCbcTest, MatchesOpenSslCommandLine) {
    const Bytes cipher = AesCbcEncrypt(TestKey, TestIv, BytesOf(KnownPlain));
    EXPECT_EQ(Base64Encode(cipher), KnownCipherBase64);
    EXPECT_EQ(AesCbcDecrypt(TestKey, TestIv, *Base64Decode(KnownCipherBase64)), BytesOf(KnownPlain));

    EXPECT_EQ(Base64Encode(AesCbcEncrypt(TestKey, TestIv, {})), EmptyCipherBase64);
}

TEST(AesCbcTest, RoundTripsAroundTheBlockSize) {
    struct Case {
        std::size_t plainSize;
        std::size_t cipherSize;
    };
    // PKCS#7 always adds padding, so a full block grows by a whole block.
    const Case cases[] = {{0, 16}, {15, 16}, {16, 32}, {17, 32}, {1000, 1008}};
    const Bytes key = SecureRandomBytes(AesKeySize);
    const Bytes iv = SecureRandomBytes(AesIvSize);
    for (const auto& [plainSize, cipherSize] : cases) {
        SCOPED_TRACE(plainSize);
        const Bytes plain = Sequence(plainSize, 0x41);
        const Bytes cipher = AesCbcEncrypt(key, iv, plain);
        EXPECT_EQ(cipher.size(), cipherSize);
        EXPECT_EQ(AesCbcDecrypt(key, iv, cipher), plain);
    }
}

TEST(AesCbcTest, OnePassToBase64IsTheBase64OfTheWholeCipherText) {
    // Around the block size, the Base64 group, and the 48 KiB pieces the pass works in.
    constexpr std::size_t Piece = 3 * 16384;
    const std::size_t sizes[] = {0,
                                 1,
                                 2,
                                 3,
                                 15,
                                 16,
                                 17,
                                 47,
                                 48,
                                 49,
                                 Piece - 17,
                                 Piece - 16,
                                 Piece - 1,
                                 Piece,
                                 Piece + 1,
                                 Piece + 15,
                                 2 * Piece + 2,
                                 3 * Piece + 5,
                                 (1 << 20) + 7};
    const Bytes key = SecureRandomBytes(AesKeySize);
    const Bytes iv = SecureRandomBytes(AesIvSize);
    std::string text = "left over from before";
    std::string plainText;
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const Bytes plain = Sequence(size, 0x20);
        AesCbcEncryptToBase64(key, iv, plain, text);
        const Bytes cipher = AesCbcEncrypt(key, iv, plain);
        EXPECT_TRUE(text == Base64Encode(cipher));
        AesCbcDecryptToText(key, iv, cipher, plainText);
        EXPECT_TRUE(plainText == std::string(plain.begin(), plain.end()));
    }
    AesCbcEncryptToBase64(TestKey, TestIv, BytesOf(KnownPlain), text);
    EXPECT_EQ(text, KnownCipherBase64);
    EXPECT_THROW(AesCbcDecryptToText(TestKey, TestIv, Bytes(32, 0), plainText), CryptoError);
    EXPECT_THROW(AesCbcDecryptToText(TestKey, TestIv, Bytes(17, 0), plainText), CryptoError);
    EXPECT_THROW(AesCbcEncryptToBase64(Bytes(31, 0), TestIv, {}, text), CryptoError);
}

TEST(AesCbcTest, DecryptFailuresExplainTheReason) {
    const Bytes cipher = *Base64Decode(KnownCipherBase64);

    Bytes wrongKey = TestKey;
    wrongKey[0] ^= 0x01;
    const Bytes truncated(cipher.begin(), cipher.end() - 1);
    const Bytes lastBlockDropped(cipher.begin(), cipher.end() - 16);

    struct Case {
        const char* name;
        Bytes key;
        Bytes cipher;
        const char* reason;
    };
    const Case cases[] = {
        {"wrong key", wrongKey, cipher, "bad padding or wrong key"},
        {"truncated by a byte", TestKey, truncated, "not a multiple of the block size"},
        {"empty", TestKey, {}, "empty"},
        // Whole blocks are still there but the padding block is gone.
        {"last block dropped", TestKey, lastBlockDropped, "bad padding or wrong key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const Bytes plain = AesCbcDecrypt(c.key, TestIv, c.cipher);
            ADD_FAILURE() << "decrypted to " << plain.size() << " bytes";
        } catch (const CryptoError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.reason));
        }
    }
}

TEST(AesCbcTest, RejectsWrongKeyAndIvSizes) {
    const Bytes plain = BytesOf("x");
    const Bytes cipher = *Base64Decode(KnownCipherBase64);
    for (std::size_t keySize : {0u, 16u, 31u, 33u}) {
        const Bytes key(keySize, 0x11);
        EXPECT_THROW(AesCbcEncrypt(key, TestIv, plain), CryptoError) << keySize;
        EXPECT_THROW(AesCbcDecrypt(key, TestIv, cipher), CryptoError) << keySize;
    }
    for (std::size_t ivSize : {0u, 15u, 17u, 32u}) {
        const Bytes iv(ivSize, 0x22);
        EXPECT_THROW(AesCbcEncrypt(TestKey, iv, plain), CryptoError) << ivSize;
        EXPECT_THROW(AesCbcDecrypt(TestKey, iv, cipher), CryptoError) << ivSize;
    }
}

TEST(SecureRandomBytesTest, ReturnsRequestedCountOfFreshBytes) {
    EXPECT_TRUE(SecureRandomBytes(0).empty());
    const Bytes first = SecureRandomBytes(32);
    const Bytes second = SecureRandomBytes(32);
    EXPECT_EQ(first.size(), 32u);
    // Two equal 256-bit draws would mean the generator is broken.
    EXPECT_NE(first, second);
    EXPECT_EQ(SecureRandomBytes((1 << 20) + 5).size(), (1u << 20) + 5);
}

} // namespace
} // namespace Engine::Crypto
