// Numbers in a save: read exactly as the nearest double, whatever their length or exponent, and
// refused when they lie beyond the range of a double.
#include "game/economy/PlayerResources.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveTypeRegistry.h"
#include "game/support/GameWorld.h"
#include "game/upgrades/UpgradeService.h"
#include "platform/posix/FileSystem.h"
#include "support/LogExpectations.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

using namespace Larkspur;
using namespace Larkspur::Persistence;

// A record with a float and a double, as boosters and timers have.
struct Timer : SaveRecord<Timer> {
    // The "$type" text that leads back to this struct. RefusesNumbersBeyondTheirFieldsRange spells
    // it out again inside its JSON, so the two must change together.
    static constexpr std::string_view Tag = "Larkspur.Tests.Timer, Larkspur";
    float Remaining = 0;
    std::map<std::string, double> Totals;
    void ReadWrite(SaveArchive& archive) override {
        archive.Field("Remaining", Remaining);
        archive.Field("Totals", Totals);
    }
};

// Leaves the root object open: the caller appends members, each with a leading comma, and then
// closes the brace.
std::string Root() {
    return std::string("{\"$type\":\"") + std::string(SaveTypeRegistry::RootTag) + "\"";
}

// The number is pasted in as text, unquoted and unchanged, so that the parser meets its exact
// spelling. A double parameter would already have been rounded by the compiler.
std::string MoneySave(const std::string& number) {
    return std::string("{\"$type\":\"") + std::string(SaveTypeRegistry::RootTag) +
           "\",\"PlayerResourcesData\":{\"$type\":\"Larkspur.Economy.PlayerResources+SaveData, "
           "Larkspur\",\"Money\":" +
           number + "}}";
}

class SaveNumbersTest : public ::testing::Test {
protected:
    // These registrations run after the serializer has been constructed on the registry, so it
    // must see types that are added later.
    SaveNumbersTest() {
        RegisterGameSaveTypes(registry);
        registry.Register<Timer>();
    }

    // The SaveFormatError text that reading text gives, or "" when it reads.
    std::string Refusal(const std::string& text) {
        // Only a SaveFormatError counts as a refusal; an exception of another type leaves this
        // method and fails the test.
        try {
            serializer.Deserialize(text);
            return "";
        } catch (const SaveFormatError& e) {
            return e.what();
        }
    }

    // Lets a SaveFormatError pass to the caller, which RefusesNumbersBeyondTheRangeOfADouble
    // relies on.
    double ReadMoney(const std::string& number) {
        const KeyToData data = serializer.Deserialize(MoneySave(number));
        return std::dynamic_pointer_cast<Economy::PlayerResources::SaveData>(
                   *data.Find("PlayerResourcesData"))
            ->Money;
    }

    SaveTypeRegistry registry;
    // Declared after the registry because members are constructed in order of declaration, and
    // this one takes the registry.
    JsonDataSerializer serializer{registry};
};

TEST_F(SaveNumbersTest, ReadsEveryNumberAsTheNearestDouble) {
    // One digit, 75 zeros and a final 1 make 77 significant digits. The value is about 1e-400, far
    // below the smallest double above zero, so the nearest double is 0.
    const std::string tiny77 = "1." + std::string(75, '0') + "1e-400";
    struct Case {
        std::string text;
        double expected;
    };
    // Two cases need working out. 9007199254740993 is 2^53 + 1, halfway between two doubles, and
    // the tie goes to the even one, ...992. In the last case the 1 stands at decimal place 401, so
    // 1e-401 times 1e300 gives 1e-101, although the digits alone would underflow.
    const std::vector<Case> cases = {
        {"0e-30", 0.0},
        {tiny77, 0.0},
        {"1e-400", 0.0},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"1.7976931348623157e308", DBL_MAX},
        {"0.1", 0.1},
        {"1250.0", 1250.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"9007199254740993", 9007199254740992.0},
        {"-0.000001e-2", -0.00000001},
        {"0." + std::string(400, '0') + "1e300", 1e-101},
    };
    for (const Case& c : cases) {
        // An exact comparison: EXPECT_DOUBLE_EQ would let a result a few steps from the nearest
        // double pass.
        EXPECT_EQ(ReadMoney(c.text), c.expected) << c.text;
    }
    // The sign needs its own check, because -0.0 == 0.0 holds and EXPECT_EQ would not notice its
    // loss.
    EXPECT_TRUE(std::signbit(ReadMoney("-1e-400"))) << "an underflow keeps its sign";
    EXPECT_TRUE(std::signbit(ReadMoney("-0")));
}

TEST_F(SaveNumbersTest, RefusesNumbersBeyondTheRangeOfADouble) {
    // The largest double is about 1.7977e308. 0.0000018e314 is 1.8e308 in disguise, and the 400
    // nines go beyond the range without any exponent.
    const std::vector<std::string> texts = {"1.8e308", "1e400", "-2e308", "0.0000018e314",
                                            std::string(400, '9')};
    for (const std::string& text : texts) {
        try {
            ReadMoney(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const SaveFormatError& e) {
            EXPECT_TRUE(std::strstr(e.what(), "range") || std::strstr(e.what(), "too big")) << e.what();
        }
    }
}

TEST_F(SaveNumbersTest, EveryFiniteDoubleReadsBackIdentically) {
    // A fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937_64 random(9);
    auto record = std::make_shared<Economy::PlayerResources::SaveData>();
    KeyToData data;
    // The container shares this record, so setting Money in the loop changes what is serialized
    // without another Set.
    data.Set("PlayerResourcesData", record);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than a random value in some interval: all exponents turn up alike,
        // very small and very large ones included.
        const std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // An exponent field of all ones means infinity or NaN, about one pattern in 2048. Those
        // cannot be saved and have their own test below.
        if (!std::isfinite(value)) {
            continue;
        }
        record->Money = value;
        const KeyToData back = serializer.Deserialize(serializer.Serialize(data));
        const double read =
            std::dynamic_pointer_cast<Economy::PlayerResources::SaveData>(*back.Find("PlayerResourcesData"))
                ->Money;
        // Comparing bytes also tells -0.0 from 0.0. ASSERT stops at the first mismatch instead of
        // reporting thousands.
        ASSERT_EQ(std::memcmp(&read, &value, sizeof value), 0) << value;
    }
}

TEST_F(SaveNumbersTest, RefusesNumbersBeyondTheirFieldsRange) {
    // Both prefixes end where the number goes. This one leaves two objects open and the next one
    // three, hence the "}}" and "}}}" in the cases.
    const std::string timer = Root() + ",\"T\":{\"$type\":\"Larkspur.Tests.Timer, Larkspur\",\"Remaining\":";
    const std::string levels = Root() +
                               ",\"U\":{\"$type\":\"Larkspur.Upgrades.UpgradeService+SaveData, "
                               "Larkspur\",\"NameToLevel\":{\"$type\":\"" +
                               SaveTypeRegistry::StringNumberMapTag("System.Int32") + "\",\"a\":";
    struct Case {
        std::string text;
        const char* reason;
    };
    // The integer cases lie one past each end of a 32-bit int, then far outside it.
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were simply cut to 32 bits.
    const std::vector<Case> cases = {
        {timer + "1e39}}", "T.Remaining: number beyond the range of a float"},
        {timer + "-3.4028236e38}}", "T.Remaining: number beyond the range of a float"},
        {levels + "2147483648}}}", "U.NameToLevel.a: integer out of range"},
        {levels + "-2147483649}}}", "U.NameToLevel.a: integer out of range"},
        {levels + "1e300}}}", "U.NameToLevel.a: integer out of range"},
        {levels + "18446744073709551615}}}", "U.NameToLevel.a: integer out of range"},
        {levels + "2.5}}}", "U.NameToLevel.a: expected an integer"},
    };
    for (const Case& c : cases) {
        // An accepted text gives "", in which no reason can be found, so acceptance fails here as
        // well.
        EXPECT_NE(Refusal(c.text).find(c.reason), std::string::npos) << c.text << ": " << Refusal(c.text);
    }
    // 3.4028235e38 is slightly above the largest float, about 3.40282347e38, but rounds to it. The
    // refused 3.4028236e38 lies past the halfway point, about 3.40282357e38.
    EXPECT_EQ(Refusal(timer + "3.4028235e38}}"), "") << "the largest float still reads";
    EXPECT_EQ(Refusal(levels + "2147483647}}}"), "");
}

TEST_F(SaveNumbersTest, NeverWritesANumberItCouldNotRead) {
    // JSON has no number for NaN or the infinities, so writing one would give a file that the next
    // start could not load.
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const double value : bad) {
        auto money = std::make_shared<Economy::PlayerResources::SaveData>();
        money->Money = value;
        auto timer = std::make_shared<Timer>();
        timer->Remaining = static_cast<float>(value);
        auto totals = std::make_shared<Timer>();
        totals->Totals["x"] = value;
        // Each record carries the bad value in one place only: a double, a float or a map entry. A
        // throw therefore shows that this very kind of field is checked.
        for (const auto& record : std::vector<std::shared_ptr<ISaveRecord>>{money, timer, totals}) {
            KeyToData data;
            data.Set("R", record);
            EXPECT_THROW(serializer.Serialize(data), SaveFormatError) << value;
        }
    }
}

// The game as a player runs it: what the store would write is checked before the file is replaced.
class SaveWriteCheckTest : public ::testing::Test {
protected:
    Testing::GameWorld game;
};

TEST_F(SaveWriteCheckTest, ABalanceThatCannotBeWrittenKeepsThePreviousFile) {
    game.BuildGame();
    auto& resources = *Economy::PlayerResources::GetInstance();
    resources.EarnMoney(500);
    Persistence::PersistenceService::GetInstance()->SaveGame();
    const std::string good = Larkspur::Platform::Posix::Files::ReadFile(game.SavePath(), 1 << 20);

    resources.Money().SetValue(std::nan(""));
    TestLog::ExpectError("Could not save the game; the previous file is kept");
    game.World().PostApplicationPause(true);
    // The pause has only been posted so far; the failing save is attempted once the event is
    // delivered.
    game.World().DeliverPlatformEvents();
    EXPECT_TRUE(game.Log().Contains(Engine::LogLevel::Error, "Could not save the game"));
    EXPECT_TRUE(game.Log().Contains(Engine::LogLevel::Error, "the previous file is kept"));
    game.Restart();
    // Read after the restart, so that a write made while the session ended would show up too.
    EXPECT_EQ(Larkspur::Platform::Posix::Files::ReadFile(game.SavePath(), 1 << 20), good);

    game.BuildGame();
    EXPECT_EQ(Economy::PlayerResources::GetInstance()->Money().Value(), 500);
}

} // namespace
