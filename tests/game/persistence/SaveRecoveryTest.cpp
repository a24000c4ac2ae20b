// The save survives what happens to the files around it: damaged preferences, a damaged save, a
// save the game is not allowed to read.
#include "engine/core/Crypto.h"
#include "game/economy/PlayerResources.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveCipher.h"
#include "game/support/GameWorld.h"
#include "platform/posix/FileSystem.h"
#include "support/LogExpectations.h"

#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Larkspur;
using namespace Larkspur::Persistence;
using Larkspur::Testing::GameWorld;
namespace Files = Larkspur::Platform::Posix::Files;
namespace fs = std::filesystem;

// Asks for the instance at each call, so no reference is carried from one session into the next.
double Money() {
    return Economy::PlayerResources::GetInstance()->Money().Value();
}

// Plays one session that ends with 1250 in the save.
void SaveGoodGame(GameWorld& game) {
    game.BuildGame();
    Economy::PlayerResources::GetInstance()->EarnMoney(1250);
    game.PauseAndRestart();
}

// The prefix also matches the ".key" file beside a kept save: one result is a save alone, two are
// a save and its key.
std::vector<fs::path> KeptAside(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("Larkspur.dat.unreadable-")) {
            kept.push_back(entry.path());
        }
    }
    // Directory order is unspecified. Sorted, a save comes before its key file, because a name
    // sorts before the same name with ".key" added.
    std::sort(kept.begin(), kept.end());
    return kept;
}

TEST(SaveRecoveryTest, AfterPreferencesAreDamagedTheNextStartStillLoadsTheSave) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& preferences)> damage;
    };
    // An ordered document keeps the remaining entries in their order, so the removed entry is the
    // only difference in content.
    const auto without = [](const std::string& text, const std::string& entry) {
        auto document = nlohmann::ordered_json::parse(text);
        document.erase(entry);
        return document.dump(2);
    };
    // The first two cases are no longer valid JSON as a whole. The third closes properly but holds
    // a number where a boolean is named, and the last two spoil only the vector, leaving the key
    // in place.
    const std::vector<Case> cases = {
        {"cut off at the end", [](const std::string& text) { return text.substr(0, text.size() - 3); }},
        {"garbage written over the end",
         [](const std::string& text) { return text.substr(0, text.size() - 2) + "\x7f\x01 junk"; }},
        {"another entry of a wrong shape",
         [](const std::string& text) { return text.substr(0, text.rfind('}')) + R"(,"x":{"bool":1}})"; }},
        {"vector missing", [&](const std::string& text) { return without(text, SaveCipher::IvEntry); }},
        {"vector damaged",
         [](const std::string& text) {
             auto document = nlohmann::ordered_json::parse(text);
             document[SaveCipher::IvEntry]["string"] = "not Base64!";
             return document.dump();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld game;
        SaveGoodGame(game);
        const fs::path preferences = game.Folder() / "preferences.json";
        Files::WriteFileAtomic(preferences, c.damage(Files::ReadFile(preferences, 1 << 20)));

        // SaveGoodGame has already restarted the world before the damage was written; this second
        // restart makes the game start on the damaged file.
        game.Restart();
        game.BuildGame();
        EXPECT_EQ(Money(), 1250) << "the save was read with the key of the damaged preferences";
        EXPECT_TRUE(KeptAside(game.Folder()).empty());
        // The second round shows that the key left in the preferences by the first start fits the
        // save which that session wrote.
        game.PauseAndRestart();
        game.BuildGame();
        EXPECT_EQ(Money(), 1250) << "and the next start reads it too";
    }
}

// A save that cannot be read is kept aside with the key that wrote it: whatever later becomes of
// the preferences, the kept file can be deciphered and repaired.
TEST(SaveRecoveryTest, AnUnreadableSaveIsKeptWithTheKeyThatWroteIt) {
    TestLog::ExpectError("Could not load save data. Exception:");
    GameWorld game;
    SaveGoodGame(game);
    std::string damaged = Files::ReadFile(game.SavePath(), 1 << 20);
    const std::size_t middle = damaged.size() / 2;
    // Choosing between two letters makes sure that the character really changes. Both belong to
    // the Base64 alphabet, so the text still decodes and the damage reaches the cipher text.
    damaged[middle] = damaged[middle] == 'A' ? 'B' : 'A'; // two cipher blocks become garbage
    Files::WriteFileAtomic(game.SavePath(), damaged);

    game.Restart();
    game.BuildGame();
    EXPECT_EQ(Money(), 0);
    const auto kept = KeptAside(game.Folder());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1], kept[0].string() + ".key");
    // The key can decipher the save beside it, so only the owner may read or write its file.
    EXPECT_EQ(fs::status(kept[1]).permissions() & fs::perms::all, fs::perms(0600));
    fs::remove(game.Folder() / "preferences.json"); // the installation's key is gone for good

    const auto key = nlohmann::json::parse(Files::ReadFile(kept[1], 1024));
    // The kept file uses the entry names of the preferences, with the Base64 text directly as the
    // value. The cipher is built from these two entries alone.
    const SaveCipher cipher(*Engine::Crypto::Base64Decode(key[SaveCipher::KeyEntry].get<std::string>()),
                            *Engine::Crypto::Base64Decode(key[SaveCipher::IvEntry].get<std::string>()));
    const std::string plain = cipher.Decipher(Files::ReadFile(kept[0], 1 << 20));
    EXPECT_NE(plain.find("\"Money\":1250.0"), std::string::npos) << "all but two blocks read as written";
}

// A key made at this start did not write the save: it is not kept beside it.
TEST(SaveRecoveryTest, ANewKeyIsNotPassedOffAsTheOneThatWroteTheSave) {
    TestLog::ExpectError("Could not load save data. Exception:");
    GameWorld game;
    SaveGoodGame(game);
    // Without the preferences the next start has no key for the existing save and makes a new one.
    fs::remove(game.Folder() / "preferences.json");
    game.Restart();
    game.BuildGame();
    // A key file would match the same prefix and make this two.
    ASSERT_EQ(KeptAside(game.Folder()).size(), 1u);
}

// A death test: the browser build's tests, under node, cannot start a child.
#if GTEST_HAS_DEATH_TEST
// In a child without root rights (root reads every file), so that the save cannot be opened.
[[noreturn]] void StartWithAnUnreadableSave(GameWorld& game) {
    // The groups go first: once the user id is given up, the process may no longer change them.
    // Exit code 2 keeps a failed setup apart from a failed check, which gives 1.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::_Exit(2);
    }
    // stat needs no read permission on the file itself, so it works although the save cannot be
    // opened.
    struct stat before {};
    ::stat(game.SavePath().c_str(), &before);
    game.Restart();
    game.BuildGame();
    const bool reported = game.Log().Contains(Engine::LogLevel::Error, "left as it is");
    const bool suspended = PersistenceService::GetInstance()->SavingSuspended();
    // Changes the balance and then pauses, which normally saves; with saving suspended the file
    // must stay as it was.
    Economy::PlayerResources::GetInstance()->EarnMoney(1);
    game.World().PostApplicationPause(true);
    game.Step(0.0f);
    struct stat after {};
    ::stat(game.SavePath().c_str(), &after);
    // A replaced file has another inode, and a file written in place gets a new modification time.
    const bool untouched = before.st_ino == after.st_ino && before.st_mtime == after.st_mtime;
    std::fprintf(stderr, "reported %d suspended %d untouched %d kept %zu\n", reported, suspended, untouched,
                 KeptAside(game.Folder()).size());
    // _Exit runs no destructors, so the child does not tear down its copy of a world whose folder
    // the parent still uses.
    std::_Exit(reported && suspended && untouched && KeptAside(game.Folder()).empty() ? 0 : 1);
}

TEST(SaveRecoveryTest, ASaveThatCannotBeOpenedIsNeitherMovedNorReplaced) {
    GameWorld game;
    SaveGoodGame(game);
    // The child may run as another user. With the folder and the preferences open to everyone, it
    // can read the key and could replace the save, so an untouched file is the game's own doing.
    fs::permissions(game.Folder(), fs::perms(0777));
    fs::permissions(game.Folder() / "preferences.json", fs::perms(0666));
    fs::permissions(game.SavePath(), fs::perms::none);
    // The statement runs in a child process: its changes to the game are lost with it, while
    // changes to files would remain. The last argument is matched against what the child prints to
    // stderr.
    EXPECT_EXIT(StartWithAnUnreadableSave(game), testing::ExitedWithCode(0), "reported 1 suspended 1");

    fs::permissions(game.SavePath(), fs::perms(0600));
    game.Restart();
    game.BuildGame();
    EXPECT_EQ(Money(), 1250) << "once it can be read again, nothing is lost";
}
#endif

} // namespace
