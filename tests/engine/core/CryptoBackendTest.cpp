// The portable cipher (tiny-AES-c, our PKCS#7 and Base64) must give the desktop's OpenSSL bytes, or
// a save made in the browser would not open on the desktop. Known answers from the openssl command
// run in every build; where OpenSSL is linked too the two are compared on many keys and texts.
#include "engine/core/crypto/CryptoBackend.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Engine::Crypto {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::optional<Bytes> Decode(std::string_view text) {
    int padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    return PortableBackend::Base64DecodeCanonical(text, padding);
}

struct KnownCipher {
    std::string_view plain;
    std::string_view cipherBase64;
};

// printf '%s' TEXT | openssl enc -aes-256-cbc -K
// 603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4
//   -iv 000102030405060708090a0b0c0d0e0f -base64 -A
const Bytes OpenSslKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes OpenSslIv = FromHex("000102030405060708090a0b0c0d0e0f");
const KnownCipher OpenSslCases[] = {
    {"", "fpJI5dgpynWT8MVJ2y9bjA=="},
    {"Larkspur", "JDtuY31riLfj1X1KBYnjtQ=="},
    {"0123456789abcdef", "r3mC9nj0mL4FPw7Aa8VHyvgdq5Ai8QCZkc31oCqGSl0="},
    {"{\"money\":1250.5,\"stalls\":[\"bread\",\"honey\"]}",
     "2UeKmPVlUB4BdJwHc+hAMJjeVxTGVp3dFLjLEnlTaRseVOB1pnMv2BTQVOImNV6H"},
};

TEST(PortableCryptoTest, EnciphersAsTheOpensslCommandDoes) {
    for (const auto& c : OpenSslCases) {
        const Bytes cipher = PortableBackend::AesCbc(true, OpenSslKey, OpenSslIv, BytesOf(c.plain));
        EXPECT_EQ(PortableBackend::Base64Encode(cipher), c.cipherBase64) << c.plain;
        const auto decoded = Decode(c.cipherBase64);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(PortableBackend::AesCbc(false, OpenSslKey, OpenSslIv, *decoded), BytesOf(c.plain))
            << c.plain;
    }
}

// FIPS-197 / SP 800-38A F.2.5: the first block of AES-256-CBC, without padding of its own. The
// portable cipher adds a block of padding after it, which must not change the first block.
TEST(PortableCryptoTest, MatchesThePublishedAes256CbcVector) {
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    const Bytes cipher = PortableBackend::AesCbc(true, OpenSslKey, OpenSslIv, plain);
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
}

TEST(PortableCryptoTest, RefusesWrongPaddingWithTheSameMessageAsOpenssl) {
    const Bytes cipher = PortableBackend::AesCbc(true, OpenSslKey, OpenSslIv, BytesOf("market day"));
    Bytes otherKey = OpenSslKey;
    otherKey[0] ^= 0x01;
    try {
        PortableBackend::AesCbc(false, otherKey, OpenSslIv, cipher);
        FAIL() << "a wrong key must not decipher";
    } catch (const CryptoError& e) {
        EXPECT_STREQ(e.what(), BadPaddingMessage);
    }
    // A plain text whose last block deciphers to a padding byte of 0 or above 16.
    for (const std::uint8_t last : {std::uint8_t{0}, std::uint8_t{17}}) {
        Bytes block(16, 16);
        block.back() = last;
        // Enciphering block with its padding and keeping only the first block leaves a cipher
        // text whose whole plain text is block.
        const Bytes both = PortableBackend::AesCbc(true, OpenSslKey, OpenSslIv, block);
        EXPECT_THROW(
            PortableBackend::AesCbc(false, OpenSslKey, OpenSslIv, Bytes(both.begin(), both.begin() + 16)),
            CryptoError);
    }
}

TEST(PortableCryptoTest, Base64MatchesTheStandardAlphabetAndPadding) {
    const struct {
        std::string_view plain;
        std::string_view text;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff\xbf", "+/+/"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PortableBackend::Base64Encode(BytesOf(c.plain)), c.text);
        EXPECT_EQ(Decode(c.text), BytesOf(c.plain)) << c.text;
    }
}

TEST(PortableCryptoTest, RandomBytesFillTheWholeRequest) {
    // More than one 256-byte getentropy call; all zero would mean part was never written.
    Bytes bytes(1000, 0);
    PortableBackend::FillRandom(bytes);
    const auto zeros = std::count(bytes.begin() + 900, bytes.end(), 0);
    EXPECT_LT(zeros, 20);
    Bytes again(1000, 0);
    PortableBackend::FillRandom(again);
    EXPECT_NE(bytes, again);
}

#if defined(LARKSPUR_HAS_OPENSSL_BACKEND)

// Every length around the block size and a long text, each with a fresh key and vector.
TEST(PortableCryptoTest, GivesTheBytesOfOpensslForManyKeysAndTexts) {
    std::mt19937 random(1405);
    const auto randomBytes = [&](std::size_t count) {
        Bytes bytes(count);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        return bytes;
    };
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 65; ++length) {
        lengths.push_back(length);
    }
    lengths.push_back(100000);
    for (const std::size_t length : lengths) {
        const Bytes key = randomBytes(AesKeySize);
        const Bytes iv = randomBytes(AesIvSize);
        const Bytes plain = randomBytes(length);
        const Bytes portable = PortableBackend::AesCbc(true, key, iv, plain);
        const Bytes openssl = OpenSslBackend::AesCbc(true, key, iv, plain);
        ASSERT_EQ(portable, openssl) << "length " << length;
        EXPECT_EQ(PortableBackend::AesCbc(false, key, iv, openssl), plain);
        EXPECT_EQ(OpenSslBackend::AesCbc(false, key, iv, portable), plain);

        const std::string text = PortableBackend::Base64Encode(plain);
        ASSERT_EQ(text, OpenSslBackend::Base64Encode(plain)) << "length " << length;
        EXPECT_EQ(Decode(text), plain);
    }
}

#endif

} // namespace
} // namespace Engine::Crypto
