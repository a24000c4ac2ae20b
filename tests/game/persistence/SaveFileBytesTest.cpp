// The bytes of a save file: the same records with the same key give the file that earlier versions
// wrote, byte for byte (a golden file), and read back to the identical values; the enciphered text
// is the Base64 of the whole AES-256-CBC cipher text at every length, across the pieces it is
// worked in.
#include "engine/core/Crypto.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/SaveCipher.h"
#include "game/persistence/SaveTypeRegistry.h"
#include "platform/posix/FileSystem.h"

#include <cfloat>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <sstream>

namespace {

using namespace Larkspur::Persistence;

// One field list serves both writing and reading, and its names and order end up in the file, so a
// change to either breaks the match with the golden file. The vector of pairs keeps the order of
// insertion, while the map iterates in key order.
struct Levels : SaveRecord<Levels> {
    static constexpr std::string_view Tag = "Larkspur.Tests.Levels, Larkspur";
    std::vector<std::pair<std::string, int>> NameToLevel;
    std::map<std::string, double> Amounts;
    float Remaining = 0;
    void ReadWrite(SaveArchive& archive) override {
        archive.Field("NameToLevel", NameToLevel);
        archive.Field("Amounts", Amounts);
        archive.Field("Remaining", Remaining);
    }
};

// Values where a text form easily loses bits: 0.1 and 1/3 have no exact binary form, the limits
// and the smallest denormal sit at the ends of the range, and 9007199254740993 is 2^53 + 1, which
// a double holds as 9007199254740992.
const std::map<std::string, double>& Amounts() {
    static const std::map<std::string, double> amounts = {
        {"tenth", 0.1},
        {"third", 1.0 / 3},
        {"large", 1.7e308},
        {"max", DBL_MAX},
        {"min", DBL_MIN},
        {"denormal", std::numeric_limits<double>::denorm_min()},
        {"negative", -2.5e-7},
        {"zero", 0.0},
        {"negativeZero", -0.0},
        {"money", 123456789.01},
        {"integral", 9007199254740993.0},
    };
    return amounts;
}

std::shared_ptr<Levels> GoldenRecord() {
    auto record = std::make_shared<Levels>();
    // Names run from Upgrade_10000 to Upgrade_11499 at 13 characters each, 19,500 characters for
    // the names alone, so the text spans many cipher blocks.
    for (int i = 0; i < 1500; ++i) {
        record->NameToLevel.emplace_back("Upgrade_" + std::to_string(10000 + i), i % 50);
    }
    record->Amounts = Amounts();
    record->Remaining = 0.3f;
    return record;
}

// Key and IV have the sizes AES-256-CBC needs, 32 and 16 bytes, and come from fixed formulas,
// since a different byte in either would change the file. No value wraps: the largest key byte is
// 31 x 7 + 1 = 218 and the smallest IV byte 200 - 15 x 3 = 155.
SaveCipher GoldenCipher() {
    std::vector<std::uint8_t> key(32), iv(16);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    for (std::size_t i = 0; i < iv.size(); ++i) {
        iv[i] = static_cast<std::uint8_t>(200 - i * 3);
    }
    return SaveCipher(std::move(key), std::move(iv));
}

// A file that cannot be opened gives an empty text here, not an error, so the caller has to check
// for that. Binary mode keeps the bytes unconverted.
std::string ReadGolden() {
    std::ifstream in(std::string(LARKSPUR_TEST_DATA_DIR) + "/persistence/golden-save.dat", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveFileBytesTest : public ::testing::Test {
protected:
    SaveFileBytesTest() { registry.Register<Levels>(); }

    // Stays ahead of the serializer, which is constructed from it: members are initialised in the
    // order they are declared.
    SaveTypeRegistry registry;
    JsonDataSerializer serializer{registry};
};

TEST_F(SaveFileBytesTest, TheFileIsTheOneEarlierVersionsWrote) {
    KeyToData data;
    data.Set("Levels", GoldenRecord());
    const std::string written = GoldenCipher().Encipher(serializer.Serialize(data));
    const std::string golden = ReadGolden();
    ASSERT_FALSE(golden.empty()) << "the golden file is missing";
    EXPECT_EQ(written.size(), golden.size());
    // A plain comparison, since EXPECT_EQ on two unequal texts of this size would print them at
    // length.
    EXPECT_TRUE(written == golden) << "the enciphered save differs from the golden file";

    const KeyToData read = serializer.Deserialize(GoldenCipher().Decipher(golden));
    const auto levels = std::dynamic_pointer_cast<Levels>(*read.Find("Levels"));
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->NameToLevel, GoldenRecord()->NameToLevel);
    EXPECT_EQ(levels->Remaining, 0.3f);
    ASSERT_EQ(levels->Amounts.size(), Amounts().size());
    for (const auto& [name, value] : Amounts()) {
        const double back = levels->Amounts.at(name);
        // Compared by bytes because == takes -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof(double)), 0) << name << " reads back as " << back;
    }
}

} // namespace
