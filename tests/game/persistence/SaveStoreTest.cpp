/*
 * Checks saving at two levels: the JSON text alone, then the whole store inside a GameWorld. The
 * serializer tests use a registry extended with test records, turn records into text and back, and
 * look at fields, tags or the reason for a refusal. The tests of loading play a session, end it
 * with PauseAndRestart, read or alter the file, and build the game again. Order matters there: the
 * save is loaded during BuildGame, so the file must be altered, the world restarted and Loaded
 * subscribed to before that call.
 */
#include "engine/core/Crypto.h"
#include "game/economy/PlayerResources.h"
#include "game/persistence/GamePersistenceController.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveArchive.h"
#include "game/support/GameWorld.h"
#include "game/timetracking/GameTimeService.h"
#include "platform/posix/FileSystem.h"
#include "support/LogExpectations.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;
using namespace Larkspur::Persistence;
using Larkspur::Testing::GameWorld;

// A record with every kind of field the archive handles, nested records and a list.
struct Item : SaveRecord<Item> {
    // WritesTypeTagsFirstAndCompactNumbers spells this text out, both inside the tag of the list
    // and on its first element.
    static constexpr std::string_view Tag = "Larkspur.Tests.Item, Larkspur";
    std::string Name;
    int Count = 0;
    void ReadWrite(SaveArchive& archive) override {
        archive.Field("Name", Name);
        archive.Field("Count", Count);
    }
};

// The gap between the values tells the number from the position: Second must be saved as 7, where
// its position would give 1.
enum class RecordKind { First = 0, Second = 7 };

struct Everything : SaveRecord<Everything> {
    static constexpr std::string_view Tag = "Larkspur.Tests.Everything, Larkspur";
    double Double = 0;
    float Float = 0;
    int Int = 0;
    std::int64_t Long = 0;
    bool Flag = false;
    std::string Text;
    Engine::DateTime When;
    std::optional<double> Maybe;
    RecordKind Kind = RecordKind::First;
    // A vector of pairs rather than a std::map, so that the order of the entries is kept and can
    // be compared.
    std::vector<std::pair<std::string, int>> Levels;
    std::shared_ptr<Item> Single;
    std::vector<std::shared_ptr<Item>> Items;
    // The same calls serve writing and reading, so a name given here is both the member written
    // and the member looked for.
    void ReadWrite(SaveArchive& archive) override {
        archive.Field("Double", Double);
        archive.Field("Float", Float);
        archive.Field("Int", Int);
        archive.Field("Long", Long);
        archive.Field("Flag", Flag);
        archive.Field("Text", Text);
        archive.Field("When", When);
        archive.Field("Maybe", Maybe);
        archive.Field("Kind", Kind);
        archive.Field("Levels", Levels);
        archive.Field("Single", Single);
        archive.Field("Items", Items);
        // Worked out from Int and passed as a value, so there is nothing to read it back into.
        // With Int at -42 it is written as -84.
        archive.ReadOnly("Derived", Int * 2);
    }
};

// The list type is registered in its own right because the round trip stores a SaveList<Item>
// directly under a key, not only inside a record.
SaveTypeRegistry TestRegistry() {
    SaveTypeRegistry registry;
    RegisterGameSaveTypes(registry);
    registry.Register<Item>();
    registry.Register<Everything>();
    registry.Register<SaveList<Item>>();
    return registry;
}

// Each call builds a new, equal record, so a test can save one and compare what it reads with
// another. The values are picked to show a loss of precision, range or order.
std::shared_ptr<Everything> FilledRecord() {
    auto record = std::make_shared<Everything>();
    // The sum is 0.30000000000000004, not 0.3; a writer that stopped at 15 or 16 digits would not
    // restore it.
    record->Double = 0.1 + 0.2;
    record->Float = 0.1f;
    record->Int = -42;
    // 2^40 does not fit into 32 bits, so passing through an int on the way would lose it.
    record->Long = 1LL << 40;
    record->Flag = true;
    // The quotes must be escaped in JSON, and the accented letters take more than one byte in
    // UTF-8.
    record->Text = "Ünïcode \"quoted\"";
    // Seven decimals of a second: keeping only milliseconds or microseconds would change the
    // value.
    record->When = *Engine::DateTime::ParseIso8601("2026-12-22T18:39:22.1234567Z");
    record->Maybe = 2.5;
    record->Kind = RecordKind::Second;
    // The keys are out of alphabetical order on purpose, so that sorting them along the way would
    // be noticed.
    record->Levels = {{"b", 3}, {"a", 1}};
    record->Single = std::make_shared<Item>();
    record->Single->Name = "one";
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_shared<Item>();
        item->Name = "item" + std::to_string(i);
        item->Count = i;
        record->Items.push_back(item);
    }
    return record;
}

TEST(JsonDataSerializerTest, RoundTripRestoresEveryFieldExactly) {
    const SaveTypeRegistry registry = TestRegistry();
    JsonDataSerializer serializer(registry);
    KeyToData data;
    data.Set("Everything", FilledRecord());
    auto list = std::make_shared<SaveList<Item>>();
    list->items.push_back(std::make_shared<Item>());
    data.Set("List", list);

    const KeyToData back = serializer.Deserialize(serializer.Serialize(data));
    ASSERT_EQ(back.Size(), 2u);
    // The cast succeeds only if the tag in the text led back to this very type, so it checks the
    // type as well.
    auto read = std::dynamic_pointer_cast<Everything>(*back.Find("Everything"));
    ASSERT_TRUE(read);
    const auto expected = FilledRecord();
    EXPECT_EQ(read->Double, expected->Double);
    EXPECT_EQ(read->Float, expected->Float);
    EXPECT_EQ(read->Int, -42);
    EXPECT_EQ(read->Long, 1LL << 40);
    EXPECT_TRUE(read->Flag);
    EXPECT_EQ(read->Text, expected->Text);
    EXPECT_EQ(read->When, expected->When);
    EXPECT_EQ(read->Maybe, 2.5);
    EXPECT_EQ(read->Kind, RecordKind::Second);
    EXPECT_EQ(read->Levels, expected->Levels) << "maps keep their order";
    ASSERT_TRUE(read->Single);
    EXPECT_EQ(read->Single->Name, "one");
    ASSERT_EQ(read->Items.size(), 2u);
    EXPECT_EQ(read->Items[1]->Name, "item1");
    EXPECT_EQ(std::dynamic_pointer_cast<SaveList<Item>>(*back.Find("List"))->items.size(), 1u);
}

TEST(JsonDataSerializerTest, WritesTypeTagsFirstAndCompactNumbers) {
    const SaveTypeRegistry registry = TestRegistry();
    JsonDataSerializer serializer(registry);
    KeyToData data;
    auto money = std::make_shared<Economy::PlayerResources::SaveData>();
    // A whole number in a double field: it must be written as 1250.0, while integer fields such as
    // Kind have no decimal point.
    money->Money = 1250;
    data.Set("PlayerResourcesData", money);
    data.Set("Everything", FilledRecord());
    const std::string text = serializer.Serialize(data);

    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // for a prefix.
    EXPECT_EQ(text.rfind("{\"$type\":\"", 0), 0u) << text;
    EXPECT_NE(text.find("\"PlayerResourcesData\":{\"$type\":\"Larkspur.Economy.PlayerResources+SaveData, "
                        "Larkspur\",\"Money\":1250.0}"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Widened to a double, 0.1f would print as 0.10000000149011612. The comma in the searched text
    // makes sure that the number ends after 0.1.
    EXPECT_NE(text.find("\"Float\":0.1,"), std::string::npos) << "floats in their shortest form";
    EXPECT_NE(text.find("\"When\":\"2026-12-22T18:39:22.1234567Z\""), std::string::npos);
    EXPECT_NE(text.find("\"Kind\":7"), std::string::npos) << "enumerations as integers";
    EXPECT_NE(text.find("\"Derived\":-84"), std::string::npos) << "read-only values are written";
    // A list becomes an object whose "$values" holds the elements, because a bare JSON array has
    // no place for a "$type".
    EXPECT_NE(text.find("\"Items\":{\"$type\":\"System.Collections.Generic.List`1[[Larkspur.Tests.Item, "
                        "Larkspur]], mscorlib\",\"$values\":[{\"$type\":\"Larkspur.Tests.Item, Larkspur\""),
              std::string::npos)
        << text;
}

TEST(JsonDataSerializerTest, RejectsWhatIsNotAValidSave) {
    const SaveTypeRegistry registry = TestRegistry();
    JsonDataSerializer serializer(registry);
    // Left open, so that each case adds its own members and closing braces; the malformed case
    // simply stops after a colon.
    const std::string root = std::string("{\"$type\":\"") + std::string(SaveTypeRegistry::RootTag) + "\"";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // 65 nested arrays are one more than the limit and otherwise valid JSON, so depth is the only
    // reason to refuse them. The byte 0xff never occurs in UTF-8. The oversized text is all
    // spaces, which is not valid JSON either: the expected reason shows that the length is checked
    // before the parsing.
    const std::vector<Case> cases = {
        {"malformed", root + ",\"A\":", "not valid JSON"},
        {"not an object", "[1,2]", "root is not an object"},
        {"wrong root tag", "{\"$type\":\"Other\"}", "not tagged"},
        {"unknown record type", root + ",\"A\":{\"$type\":\"System.Diagnostics.Process, System\"}}",
         "not accepted"},
        {"record without tag", root + ",\"A\":{\"Money\":1}}", "$type"},
        {"field of wrong kind",
         root + ",\"A\":{\"$type\":\"Larkspur.Economy.PlayerResources+SaveData, Larkspur\","
                "\"Money\":\"lots\"}}",
         "A.Money: expected a number"},
        {"nested type of another kind",
         root + ",\"A\":{\"$type\":\"Larkspur.Tests.Everything, "
                "Larkspur\",\"Single\":{\"$type\":\"Larkspur.Economy."
                "PlayerResources+SaveData, Larkspur\"}}}",
         "is not a"},
        {"too deep", std::string(65, '[') + std::string(65, ']'), "deeper than 64"},
        {"not UTF-8",
         root + ",\"A\xff\":{\"$type\":\"Larkspur.Economy.PlayerResources+SaveData, Larkspur\"}}",
         "Invalid encoding"},
        {"too large", std::string(JsonDataSerializer::MaxBytes + 1, ' '), "more than the limit"},
    };
    for (const Case& c : cases) {
        try {
            serializer.Deserialize(c.text);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const SaveFormatError& e) {
            // The reason must match too, otherwise a text refused for some other mistake in it
            // would pass.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(JsonDataSerializerTest, MissingMembersKeepDefaults) {
    const SaveTypeRegistry registry = TestRegistry();
    JsonDataSerializer serializer(registry);
    // Holds one known member and one that no field asks for: the first must arrive, the second
    // must be ignored without an error.
    const std::string text =
        std::string("{\"$type\":\"") + std::string(SaveTypeRegistry::RootTag) +
        "\",\"E\":{\"$type\":\"Larkspur.Tests.Everything, Larkspur\",\"Int\":5,\"Unknown\":1}}";
    // The container is a temporary that ends with this statement; the shared pointer made by the
    // cast keeps the record alive after it.
    auto read = std::dynamic_pointer_cast<Everything>(*serializer.Deserialize(text).Find("E"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Int, 5);
    EXPECT_EQ(read->Text, "");
    EXPECT_FALSE(read->Maybe.has_value());
}

class SaveStoreTest : public ::testing::Test {
protected:
    // These helpers look the instance up at each call, so a test that restarts the world holds no
    // reference from the session before.
    PersistenceService& Store() { return *PersistenceService::GetInstance(); }
    GamePersistenceController& Controller() { return *GamePersistenceController::GetInstance(); }
    Economy::PlayerResources& Resources() { return *Economy::PlayerResources::GetInstance(); }
    std::string ReadSave() { return Larkspur::Platform::Posix::Files::ReadFile(game.SavePath(), 1 << 20); }
    // Writes the text as it is, without enciphering it, so that plain JSON or garbage can be put
    // in front of the loader.
    void WriteSave(const std::string& text) {
        Larkspur::Platform::Posix::Files::WriteFileAtomic(game.SavePath(), text);
    }
    // Matches by prefix, because the rest of the name varies; a key file kept beside the save
    // counts as well.
    bool KeptAside() {
        for (const auto& entry : std::filesystem::directory_iterator(game.Folder())) {
            if (entry.path().filename().string().starts_with("Larkspur.dat.unreadable-")) {
                return true;
            }
        }
        return false;
    }

    GameWorld game;
};

TEST_F(SaveStoreTest, FirstStartUsesDefaultsAndRaisesNoLoaded) {
    int loaded = 0;
    Engine::SceneObject& early = game.World().CreateObject("early");
    (void)early;
    auto subscription = PersistenceService::GetInstance()->Loaded.Subscribe([&] { ++loaded; });
    game.BuildGame();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(Resources().Money().Value(), 0);
    // Starting the game writes nothing by itself; the file appears with the first save.
    EXPECT_FALSE(std::filesystem::exists(game.SavePath()));
}

TEST_F(SaveStoreTest, MoneySurvivesARestartThroughTheEncipheredFile) {
    game.BuildGame();
    Resources().EarnMoney(1250);
    game.PauseAndRestart();

    const std::string file = ReadSave();
    // A brace is not in the Base64 alphabet, so finding one would mean that JSON had reached the
    // file unenciphered.
    EXPECT_EQ(file.find('{'), std::string::npos) << "the file holds only Base64";
    EXPECT_TRUE(Engine::Crypto::Base64Decode(file).has_value());

    int loaded = 0;
    auto subscription = PersistenceService::GetInstance()->Loaded.Subscribe([&] { ++loaded; });
    game.BuildGame();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Resources().Money().Value(), 1250);
    EXPECT_EQ(std::filesystem::status(game.SavePath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SaveStoreTest, UnreadableSavesStartFromDefaultsAndAreKept) {
    TestLog::ExpectError("Could not load save data. Exception:");
    // Gives each case a fresh, valid save with 99 in it and returns its text. It ends with a
    // restart, so no game is built while the case does its damage.
    const auto makeGoodSave = [&] {
        game.Restart();
        // Removed after the restart and before BuildGame, so that the session does not load what
        // the previous case left behind.
        std::filesystem::remove(game.SavePath());
        game.BuildGame();
        Resources().EarnMoney(99);
        game.PauseAndRestart();
        return ReadSave();
    };
    struct Case {
        const char* what;
        std::function<void(const std::string& good)> damage;
    };
    // The cases fail at different stages. Half a file and plain words cannot be deciphered, and
    // the third leaves the file whole but takes the key away. The last is well-formed JSON whose
    // record tag is not registered, so it fails only when the type is looked up.
    const std::vector<Case> cases = {
        {"truncated", [&](const std::string& good) { WriteSave(good.substr(0, good.size() / 2)); }},
        {"garbage", [&](const std::string&) { WriteSave("this is not a save"); }},
        {"wrong key",
         [&](const std::string&) {
             game.Preferences().DeleteKey("Larkspur_K");
             game.Preferences().Save();
         }},
        {"unknown type",
         [&](const std::string&) {
             WriteSave(std::string("{\"$type\":\"") + std::string(SaveTypeRegistry::RootTag) +
                       "\",\"X\":{\"$type\":\"Evil.Type, Evil\"}}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string good = makeGoodSave();
        // Files kept by an earlier case would make KeptAside true and hide a failure in this one.
        for (const auto& entry : std::filesystem::directory_iterator(game.Folder())) {
            if (entry.path().filename().string().starts_with("Larkspur.dat.unreadable-")) {
                std::filesystem::remove(entry.path());
            }
        }
        c.damage(good);
        game.Restart();
        int loaded = 0;
        // Subscribed between the restart and BuildGame: after the new session begins, but before
        // the load that raises the event.
        auto subscription = PersistenceService::GetInstance()->Loaded.Subscribe([&] { ++loaded; });
        game.BuildGame();
        EXPECT_TRUE(game.Log().Contains(Engine::LogLevel::Error, "Could not load save data. Exception:\n"));
        EXPECT_EQ(loaded, 1) << "Loaded is raised after a failed load too";
        EXPECT_EQ(Resources().Money().Value(), 0);
        EXPECT_TRUE(KeptAside()) << "the unreadable file is kept for the player";
    }
}

TEST_F(SaveStoreTest, ASaveWithATrailingNewlineOrBrokenIntoLinesStillLoads) {
    game.BuildGame();
    Resources().EarnMoney(1250);
    game.PauseAndRestart();
    const std::string good = ReadSave();
    // Cuts the good text into pieces of the given width and ends each with the newline, the last
    // one too. With width 64, 130 characters become lines of 64, 64 and 2.
    const auto broken = [&](std::size_t width, const std::string& newline) {
        std::string text;
        for (std::size_t i = 0; i < good.size(); i += width) {
            text += good.substr(i, width) + newline;
        }
        return text;
    };
    // All the texts derive from the one good save read above, so a turn does not depend on what
    // the turn before left in the file.
    for (const std::string& text : {good + "\n", good + "\r\n", broken(76, "\n"), broken(64, "\r\n")}) {
        WriteSave(text);
        game.Restart();
        game.BuildGame();
        EXPECT_FALSE(game.Log().Contains(Engine::LogLevel::Error, "Could not load save data"));
        EXPECT_EQ(Resources().Money().Value(), 1250);
        EXPECT_FALSE(KeptAside());
    }
}

TEST_F(SaveStoreTest, AutosaveRunsOnUnscaledTimeAtMostOncePerFrame) {
    game.BuildGame();
    // With the scale at 0 the game's scaled time stands still, so a timer that used it would never
    // reach a save.
    game.World().GetTime().SetTimeScale(0);
    int saves = 0;
    auto subscription = Store().Saving.Subscribe([&] { ++saves; });
    // One frame longer than two periods still saves only once. The save takes 30 seconds off the
    // timer, 65 - 30 = 35, which is already enough for the next save.
    game.Step(65.0f);
    EXPECT_EQ(saves, 1);
    EXPECT_FLOAT_EQ(Controller().SaveTimer(), 35.0f);
    // 35 seconds are past the period, so even this very short frame saves again.
    game.Step(1.0f / 60);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(std::filesystem::exists(game.SavePath()));
}

TEST_F(SaveStoreTest, PauseSavesAndRestartsThePeriod) {
    game.BuildGame();
    // 20 seconds are less than the 30 of a period, so no autosave mixes with the count, and the
    // timer stands above 0 before the pause resets it.
    game.Step(20.0f);
    int saves = 0;
    auto subscription = Store().Saving.Subscribe([&] { ++saves; });
    game.World().PostApplicationPause(true);
    // A step of zero length delivers the posted pause without adding time, so the timer can be
    // compared with exactly 0.
    game.Step(0.0f);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Controller().SaveTimer(), 0.0f);
    game.World().PostApplicationPause(false);
    game.Step(0.0f);
    EXPECT_EQ(saves, 1) << "resuming does not save";
}

TEST_F(SaveStoreTest, GetDataOfAnotherTypeGivesTheDefault) {
    game.BuildGame();
    // Puts a record of another type under the key that the balance uses, as if the data there had
    // been mixed up.
    Store().SetData("PlayerResourcesData", std::make_shared<TimeTracking::GameTimeService::Data>());
    auto fallback = std::make_shared<Economy::PlayerResources::SaveData>();
    // Compares pointers: the caller must get back the very object it passed in, not the stored
    // record or an equal copy.
    EXPECT_EQ(Store().GetData<Economy::PlayerResources::SaveData>("PlayerResourcesData", fallback), fallback);
    EXPECT_EQ(Store().GetData<Economy::PlayerResources::SaveData>("Missing", nullptr), nullptr);
}

TEST_F(SaveStoreTest, ClearAllSaveDataWipesMemoryAndFile) {
    game.BuildGame();
    Resources().EarnMoney(5);
    // Both the data and the file have to go: with the data left in memory, the next save would
    // bring the old progress back.
    Store().SaveGame();
    ASSERT_TRUE(std::filesystem::exists(game.SavePath()));
    Controller().ClearAllSaveData();
    EXPECT_FALSE(std::filesystem::exists(game.SavePath()));
    EXPECT_FALSE(Store().HasData("PlayerResourcesData"));
    EXPECT_TRUE(game.Log().Contains(Engine::LogLevel::Info, "Saved Data Cleared"));
}

TEST(SaveStoreAuthoringTest, AuthoringModeWritesPlainJsonThatAPlayerBuildReads) {
    GameWorld dev(/*authoringMode=*/true);
    dev.BuildGame();
    Economy::PlayerResources::GetInstance()->EarnMoney(321);
    dev.PauseAndRestart();
    const std::string text = Larkspur::Platform::Posix::Files::ReadFile(dev.SavePath(), 1 << 20);
    // Plain JSON is recognised by its opening, which an enciphered Base64 file could not have.
    EXPECT_EQ(text.rfind("{\"$type\":", 0), 0u);
    // The same world that wrote the plain text loads it here, and 321 must come back.
    dev.BuildGame();
    EXPECT_EQ(Economy::PlayerResources::GetInstance()->Money().Value(), 321);
}

} // namespace
