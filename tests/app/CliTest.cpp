// End-to-end checks of the `larkspur` executable: each test runs the real binary on a fresh data
// folder and looks at what it printed and what it left on disk.
#include "engine/core/DateTime.h"
#include "game/persistence/SaveCipher.h"
#include "game/persistence/SaveTransfer.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FileSystem.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. An exit code of -1 means that no normal exit was seen.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so no test sees another's save, preferences or
// backups.
class CliTest : public ::testing::Test {
protected:
    CliTest() {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for the tests within one process.
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("larkspur-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A folder of the same name may be left from an earlier process with the same id that did
        // not get to its destructor.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~CliTest() override { fs::remove_all(folder); }

    // Goes through the shell, so arguments are split and unquoted there: a name with a space needs
    // its own quotes. popen gives one pipe, which carries standard output; standard error takes
    // the way through a file, which the next call overwrites.
    Result Run(const std::string& arguments) {
        const fs::path errFile = folder / "stderr.txt";
        const std::string command = std::string(LARKSPUR_BINARY) + " " + arguments + " 2>" + errFile.string();
        Result result;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        // Read to the end before pclose: a program that fills the pipe while nobody reads it would
        // wait forever.
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            result.out.append(buffer.data(), n);
        }
        const int status = ::pclose(pipe);
        // This is the shell's exit status. A program killed by a signal shows up either as -1 or,
        // when the shell reports it, as 128 plus the signal number.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = Larkspur::Platform::Posix::Files::ReadFile(errFile, 1 << 20);
        return result;
    }
    // Runs without a window on this test's own data folder. The seconds are simulated time, and
    // extra comes last on the command line.
    Result Play(const std::string& extra = "", double seconds = 1) {
        return Run("run --headless --seconds " + std::to_string(seconds) + " --data-dir " + Data().string() +
                   " " + extra);
    }
    // The constructor does not create this folder; that is left to the program, or to a test that
    // needs it earlier.
    fs::path Data() const { return folder / "data"; }
    fs::path SaveFile() const { return Data() / "Larkspur.dat"; }

    // Reads the save the way the game would, with the key from the preferences beside it. It
    // throws when the text is not JSON, which some tests use as their check. The ordered type
    // keeps the records in file order.
    nlohmann::ordered_json DecipheredSave() {
        Larkspur::Platform::Posix::FilePreferenceStore preferences(Data() / "preferences.json");
        const auto cipher = Larkspur::Persistence::SaveCipher::ReadFromPreferences(preferences);
        return nlohmann::ordered_json::parse(
            cipher.Decipher(Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 24)));
    }
    // The saves set aside as unreadable. Each may have a key file next to it, which is left out so
    // that the count is one per save. The data folder must exist, or the iterator throws.
    std::vector<fs::path> KeptFiles() {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(Data())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Larkspur.dat.unreadable-") && !name.ends_with(".key")) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }

    // Holds the data folder and, outside it, the files that the tests export, import or break.
    fs::path folder;
};

TEST_F(CliTest, HeadlessRunLeavesAnEncipheredSave) {
    const Result result = Play("", 65);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto save = DecipheredSave();
    // Passes only because the ordered JSON type keeps file order: the type tag has to be the first
    // key.
    EXPECT_EQ(save.begin().key(), "$type");
    ASSERT_TRUE(save.contains("PlayerResourcesData"));
    EXPECT_EQ(save["PlayerResourcesData"]["$type"], "Larkspur.Economy.PlayerResources+SaveData, Larkspur");
    // 65 s at 60 frames a second make 3900 frames.
    EXPECT_NE(result.out.find("simulated: 65.0 s in 3900 frames"), std::string::npos) << result.out;
}

TEST_F(CliTest, MoneyAddedInOneRunIsTheBalanceOfTheNext) {
    // With no seconds to play, the money reaches the disk only if the program also saves when it
    // ran no frame.
    ASSERT_EQ(Play("--add-money 750", 0).exitCode, 0);
    const Result second = Play("", 0); // no frames: the balance as loaded, before any sale
    // The space after the number is part of the match, so 7500 or 750.5 would not pass.
    EXPECT_NE(second.out.find("money:     750 "), std::string::npos) << second.out;
    EXPECT_EQ(DecipheredSave()["PlayerResourcesData"]["Money"], 750.0);
}

// A simulated run plays faster than real time, so its clocks end ahead of the real ones; the next run
// on the same save goes on from there instead of starting back at the real clocks.
TEST_F(CliTest, ChainedHeadlessRunsPlayAsOneLongSession) {
    // Two simulated minutes take far less real time, so a second run that began at the real clocks
    // would find itself before the end of the first.
    ASSERT_EQ(Play("", 120).exitCode, 0);
    const auto first = DecipheredSave()["GameTimeService"];
    const Result second = Play("", 60);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::string marker = "Time since last session: ";
    const auto at = second.err.find(marker);
    ASSERT_NE(at, std::string::npos) << second.err;
    // stod reads the number after the marker and stops at whatever follows it. A negative time
    // would mean that the second run began before the first one ended.
    EXPECT_GE(std::stod(second.err.substr(at + marker.size())), 0.0) << second.err;

    const auto after = DecipheredSave()["GameTimeService"];
    // The second run adds its own 60 s to the first run's final value; a clock that started over
    // would fall short of that.
    EXPECT_GE(after["DeviceElapsedTime"].get<double>(), first["DeviceElapsedTime"].get<double>() + 60);
    const auto gameTime = [](const nlohmann::ordered_json& record) {
        return *Engine::DateTime::ParseIso8601(record["GameTime"].get<std::string>());
    };
    EXPECT_GE(gameTime(after).SecondsSince(gameTime(first)), 60.0) << "the game clock goes on, never back";
}

TEST_F(CliTest, UnreadableSaveIsReportedKeptAndReplaced) {
    ASSERT_EQ(Play("--add-money 10").exitCode, 0);
    // Replaces the good save but leaves the preferences alone, so the key is still valid and only
    // the text is bad.
    Larkspur::Platform::Posix::Files::WriteFileAtomic(SaveFile(), "not a save at all");
    const Result result = Play();
    // A save that cannot be read does not stop the game: the run ends normally and only reports
    // it.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("Could not load save data. Exception:"), std::string::npos) << result.err;
    // The 10 added before are gone with the damaged save, and one second brings in no sale, so a
    // balance of 0 shows a new game.
    EXPECT_NE(result.out.find("money:     0 "), std::string::npos) << result.out;
    const auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    // The damaged file is kept as it was, down to the last character.
    EXPECT_EQ(Larkspur::Platform::Posix::Files::ReadFile(kept[0], 1024), "not a save at all");
    EXPECT_TRUE(fs::exists(kept[0].string() + ".key")) << "the key it was written with is kept beside it";
    EXPECT_NO_THROW(DecipheredSave()) << "the next save is a good one";
}

TEST_F(CliTest, DevRunsWritePlainJsonAndDumpShowsTheSameRecordsEitherWay) {
    ASSERT_EQ(Play("--dev --add-money 42").exitCode, 0);
    const std::string plain = Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 20);
    // rfind with position 0 looks at the very start only, so this asks whether the text begins
    // with the type tag.
    ASSERT_EQ(plain.rfind("{\"$type\":", 0), 0u);
    const Result devDump = Run("save dump --data-dir " + Data().string());
    ASSERT_EQ(devDump.exitCode, 0) << devDump.err;

    ASSERT_EQ(Play().exitCode, 0); // a player build reads it and enciphers the next save
    // Plain JSON starts with a brace, so any other first character shows that the file is no
    // longer plain.
    ASSERT_NE(Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 20).front(), '{');
    const Result dump = Run("save dump --data-dir " + Data().string());
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const auto a = nlohmann::ordered_json::parse(devDump.out);
    const auto b = nlohmann::ordered_json::parse(dump.out);
    // The two dumps come from a plain and an enciphered save with a second of play between them,
    // so the record must survive both the change of format and that second.
    EXPECT_EQ(a["PlayerResourcesData"], b["PlayerResourcesData"]);
    EXPECT_EQ(b["PlayerResourcesData"]["Money"], 42.0);
    EXPECT_NE(dump.out.find("\n  \"PlayerResourcesData\": {"), std::string::npos) << "indented";
}

TEST_F(CliTest, SaveClearWipesTheFile) {
    ASSERT_EQ(Play("--add-money 10").exitCode, 0);
    const Result clear = Run("save clear --data-dir " + Data().string());
    EXPECT_EQ(clear.exitCode, 0);
    EXPECT_NE(clear.out.find("Saved Data Cleared"), std::string::npos);
    EXPECT_FALSE(fs::exists(SaveFile()));
    // After the clear there is no save to show, and the dump must say so with its exit code
    // instead of printing an empty one.
    EXPECT_EQ(Run("save dump --data-dir " + Data().string()).exitCode, 1);
}

// The lines of a run's summary that tell where the player stands.
std::string Standing(const std::string& out) {
    std::string lines;
    for (const char* label : {"  money:", "  level:", "  earned:"}) {
        const auto at = out.find(label);
        // Takes the text from the label through the end of its line, newline included. A missing
        // label leaves a line of its own, so a difference between two runs shows up in the failure
        // message.
        lines += at == std::string::npos ? std::string("(no ") + label + ")\n"
                                         : out.substr(at, out.find('\n', at) - at + 1);
    }
    return lines;
}

// The imported copy and the original play on separately from the same point, 200 s each. Equal
// results show that the export carries all that these figures depend on, and that the simulation
// repeats itself.
TEST_F(CliTest, AnExportedSaveImportedIntoAFreshFolderPlaysOnTheSame) {
    ASSERT_EQ(Play("--autoplay", 300).exitCode, 0);
    const fs::path exported = folder / "market.txt";
    const Result exportResult = Run("save export " + exported.string() + " --data-dir " + Data().string());
    ASSERT_EQ(exportResult.exitCode, 0) << exportResult.err;
    const std::string text = Larkspur::Platform::Posix::Files::ReadFile(exported, 1 << 24);
    EXPECT_EQ(text.rfind("LarkspurSave/1 ", 0), 0u);
    // The first newline found is also the last character, so there is no other.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";

    const fs::path fresh = folder / "fresh";
    const Result importResult = Run("save import " + exported.string() + " --data-dir " + fresh.string());
    ASSERT_EQ(importResult.exitCode, 0) << importResult.err;
    // Goes through the program because each folder has its own key; DecipheredSave knows only the
    // fixture's data folder.
    const auto dump = [&](const fs::path& data) {
        return nlohmann::ordered_json::parse(Run("save dump --data-dir " + data.string()).out);
    };
    // Compared before either copy plays on, so a difference here comes from the transfer and not
    // from the play.
    EXPECT_EQ(dump(fresh)["UpgradeServiceData"], dump(Data())["UpgradeServiceData"]);
    EXPECT_NE(Larkspur::Platform::Posix::Files::ReadFile(fresh / "preferences.json", 1 << 20),
              Larkspur::Platform::Posix::Files::ReadFile(Data() / "preferences.json", 1 << 20))
        << "the other installation has its own key";

    const Result original = Play("--autoplay", 200);
    // Spelled out because Play is tied to the fixture's data folder; the length and the autoplayer
    // must match the run above.
    const Result imported = Run("run --headless --seconds 200 --autoplay --data-dir " + fresh.string());
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(Standing(imported.out), Standing(original.out));
    EXPECT_NE(Standing(imported.out).find("level:     3"), std::string::npos) << imported.out;
    EXPECT_EQ(dump(fresh)["UpgradeServiceData"], dump(Data())["UpgradeServiceData"]);
    EXPECT_EQ(dump(fresh)["PlayerResourcesData"], dump(Data())["PlayerResourcesData"]);
}

TEST_F(CliTest, DamagedOrForeignImportsAreRefusedAndTheSaveIsUnchanged) {
    ASSERT_EQ(Play("--add-money 300").exitCode, 0);
    const fs::path exported = folder / "good.txt";
    ASSERT_EQ(Run("save export " + exported.string() + " --data-dir " + Data().string()).exitCode, 0);
    const std::string good = Larkspur::Platform::Posix::Files::ReadFile(exported, 1 << 24);
    // Parsing and dumping again removes the indentation, so the text ends in the closing brace
    // that withRecord cuts off.
    const std::string json =
        nlohmann::ordered_json::parse(Run("save dump --data-dir " + Data().string()).out).dump();
    // Adds one record to a good save: {"A":1} and "B":2 become {"A":1,"B":2}. Export then wraps
    // the result afresh, so the checksum fits and the import has to refuse the content itself.
    const auto withRecord = [&](const std::string& record) {
        return Larkspur::Persistence::SaveTransfer::Export(json.substr(0, json.size() - 1) + "," + record +
                                                           "}");
    };
    std::string flipped = good;
    // The replacement always differs from what was there: an A becomes a B, and any other
    // character an A.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each reason is a piece of the expected message, so a case refused for the wrong reason fails
    // too. The header with its space is 15 characters long, which is where the later format's text
    // is cut. The level 99999999999 is more than a 32-bit integer can hold.
    const std::vector<Case> cases = {
        {"another installation's save file", Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 24),
         "not an exported Larkspur Market save"},
        {"plain text", "hello\n", "not an exported Larkspur Market save"},
        {"one character changed", flipped, "checksum does not match"},
        {"cut short", good.substr(0, good.size() / 2), "damaged"},
        {"a later format", "LarkspurSave/2 " + good.substr(15), "format 2"},
        {"an unknown type", withRecord(R"("X":{"$type":"System.Diagnostics.Process, System"})"),
         "not accepted"},
        {"a level out of range",
         withRecord(R"("PlayerLevelData":{"$type":"Larkspur.Economy.PlayerLevel+SaveData, Larkspur",)"
                    R"("Level":99999999999})"),
         "out of range"},
    };
    // One reading serves all the cases: as none may change the save, each starts from the same
    // file.
    const std::string before = Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "import.txt";
        Larkspur::Platform::Posix::Files::WriteFileAtomic(file, c.text);
        const Result result = Run("save import " + file.string() + " --data-dir " + Data().string());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("the save is unchanged"), std::string::npos) << result.err;
        // Compares the enciphered bytes, so even writing the same records again in another form
        // would show.
        EXPECT_EQ(Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 24), before);
        EXPECT_FALSE(fs::exists(Data() / "backups")) << "nothing replaced, nothing backed up";
    }

    // What a mail program does to a long line is not damage.
    std::string wrapped = good;
    // Each step of 77 covers the 2 characters just inserted and 75 of text, so the lines after the
    // first are 75 characters long. The bound leaves the newline at the end alone.
    for (std::size_t at = 100; at < wrapped.size() - 1; at += 77) {
        wrapped.insert(at, "\r\n");
    }
    const fs::path file = folder / "wrapped.txt";
    // Blank lines at the end, as left by pasting, must not matter either.
    Larkspur::Platform::Posix::Files::WriteFileAtomic(file, wrapped + "\n\n");
    const Result result = Run("save import " + file.string() + " --data-dir " + Data().string());
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(CliTest, BackupsAreListedAndOneCanBeRestored) {
    // No frames are played in this test, so the balances are exact: 100 after the first run, 300
    // after the second.
    ASSERT_EQ(Play("--add-money 100", 0).exitCode, 0);
    ASSERT_EQ(Play("--add-money 200", 0).exitCode, 0); // its save at exit keeps the first run's file
    const Result list = Run("save backups --data-dir " + Data().string());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    // The name is the first word of the first line; at this point there is just the one backup.
    const std::string name = list.out.substr(0, list.out.find(' '));
    EXPECT_EQ(name.rfind("Larkspur-", 0), 0u) << list.out;
    EXPECT_NE(list.out.find("money 100, level 1"), std::string::npos) << list.out;
    // Only the owner may read or write a backup. The mask drops the special mode bits from the
    // comparison.
    EXPECT_EQ(fs::status(Data() / "backups" / name).permissions() & fs::perms::all, fs::perms(0600));

    const Result restore = Run("save restore " + name + " --data-dir " + Data().string());
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(DecipheredSave()["PlayerResourcesData"]["Money"], 100.0);
    EXPECT_NE(Run("save backups --data-dir " + Data().string()).out.find("money 300, level 1"),
              std::string::npos)
        << "the save it replaced is a backup now";

    // The second name leads from the backups folder to the save itself, which does exist, and the
    // third is an absolute path. Both must get the answer for an unknown name, so that a restore
    // reads from the backups folder only.
    for (const std::string bad : {"Larkspur-nothing.dat", "../Larkspur.dat", "/etc/passwd"}) {
        const Result refused = Run("save restore " + bad + " --data-dir " + Data().string());
        EXPECT_EQ(refused.exitCode, 1) << bad;
        EXPECT_NE(refused.err.find("There is no backup called"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(DecipheredSave()["PlayerResourcesData"]["Money"], 100.0);
}

// A pipe where the save should be used to hang the game and the save tools.
TEST_F(CliTest, APipeAtTheSaveIsReportedNotWaitedOn) {
    // No run has made the data folder yet, and the pipe needs it.
    fs::create_directories(Data());
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and here
    // nobody does. The program has to look at the kind of file first.
    ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0600), 0);
    const Result dump = Run("save dump --data-dir " + Data().string());
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.err.find("not a regular file"), std::string::npos) << dump.err;
    const Result run = Play();
    // The dump fails on the pipe, but the game treats it like an unreadable save: it reports it,
    // sets it aside and starts anew.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    EXPECT_EQ(KeptFiles().size(), 1u) << "the pipe is moved aside";
    // A regular save now stands where the pipe was.
    EXPECT_NO_THROW(DecipheredSave());
}

TEST_F(CliTest, AStartRemovesWhatInterruptedWritesLeftBehind) {
    ASSERT_EQ(Play().exitCode, 0);
    const fs::path stale = Data() / "Larkspur.dat.tmp-999999999-4";
    // Planted by hand, under the save's name with a temporary suffix, as a write cut off halfway
    // would leave it. The save itself stays good, so the start must tidy up without being asked to
    // repair anything.
    Larkspur::Platform::Posix::Files::WriteFileAtomic(stale, "half a sa");
    ASSERT_EQ(Play().exitCode, 0);
    EXPECT_FALSE(fs::exists(stale));
}

TEST_F(CliTest, BadArgumentsGetAMessageNotACrash) {
    // Comparisons with nan are false, so a check such as "less than zero" lets it through; that is
    // why nan is tried wherever a number is read as well as values out of range.
    const std::vector<std::string> cases = {
        "run --headless --seconds abc",
        "run --headless --add-money -5",
        "run --headless --no-such-flag",
        "save",
        "play --size 12x",
        "play --seconds abc",
        "play --effects-volume 1.5",
        "play --music-volume -0.1",
        "play --open-view no-such-view",
        "play --open-view",
        "play --away 50",
        "play --dev --away -1",
        "run --headless --data-dir /proc/forbidden/place",
        "run --headless --away 50",
        "run --headless --dev --realtime --away 50",
        "run --headless --time-scale nan",
        "run --headless --seconds nan",
        "run --headless --seconds -nan",
        "run --headless --dev --away nan",
        "run --headless --time-scale inf",
        "save restore",
        "save import",
        "save import /no/such/file",
    };
    for (const auto& arguments : cases) {
        const Result result = Run(arguments);
        // Above 0 rules out both success and the -1 of a run without a normal exit.
        EXPECT_GT(result.exitCode, 0) << arguments;
        // The shell reports a child killed by a signal as 128 plus its number, so a segmentation
        // fault, signal 11, would give 139.
        EXPECT_LT(result.exitCode, 128) << arguments << " must not die of a signal";
        EXPECT_FALSE(result.err.empty() && result.out.empty()) << arguments;
    }
}

// Without a sound device the window plays on silently and says so once; the effects volume set on
// the command line goes through PlayerSettings into the preferences and survives the next start.
TEST_F(CliTest, PlayWithoutASoundDeviceKeepsTheEffectsVolume) {
    // Both runs share this line and its data folder, so the second finds the preferences of the
    // first.
    const std::string play = "play --offscreen --seconds 0.5 --data-dir " + Data().string();
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // The child process inherits the variable set above. It is unset straight after, so later runs
    // look for a sound device in the normal way.
    const Result silent = Run(play + " --effects-volume 0");
    ::unsetenv("ALSOFT_DRIVERS");
    ASSERT_EQ(silent.exitCode, 0) << silent.err;
    std::size_t mentions = 0;
    // Counts the occurrences by searching on from one character past the last hit.
    for (std::size_t at = silent.err.find("no sound device"); at != std::string::npos;
         at = silent.err.find("no sound device", at + 1)) {
        ++mentions;
    }
    EXPECT_EQ(mentions, 1u) << silent.err;
    // Opens the preferences anew each time, so the value comes from the disk. The fallback of -1
    // is no valid volume and shows that the key is missing.
    const auto stored = [this](const char* key) {
        Larkspur::Platform::Posix::FilePreferenceStore preferences(Data() / "preferences.json");
        return preferences.GetFloat(std::string("LKP_UserPrefs_") + key, -1.0f);
    };
    // A volume of 0 is stored as 0.0001, its lower limit. The music volume was not given and reads
    // 0.5.
    EXPECT_FLOAT_EQ(stored("SoundEffectsVolume"), 0.0001f);
    EXPECT_FLOAT_EQ(stored("MusicVolume"), 0.5f);

    const Result restarted = Run(play + " --mute");
    ASSERT_EQ(restarted.exitCode, 0) << restarted.err;
    EXPECT_EQ(restarted.err.find("no sound device"), std::string::npos) << "--mute opens no device";
    // The second start names no volume, and muting it must not overwrite the stored one.
    EXPECT_FLOAT_EQ(stored("SoundEffectsVolume"), 0.0001f);
}

TEST_F(CliTest, ViewSectionTakesOnlyTheNameOfAMarketSection) {
    // The inner quotes are for the shell: they keep 'Camera Rig' one argument and make '' an empty
    // one. A path into or out of a section must be refused just like a name that does not exist.
    const std::vector<std::string> names = {"nowhere", "../Services", "greengrocer/Open", "'Camera Rig'",
                                            "''"};
    for (const auto& name : names) {
        const Result result =
            Run("play --offscreen --seconds 0 --data-dir " + Data().string() + " --view-section " + name);
        EXPECT_EQ(result.exitCode, 2) << name;
        EXPECT_NE(result.err.find("--view-section: no market section"), std::string::npos) << result.err;
    }
    // A new game has not unlocked the bakery, yet it can be viewed, and its name is accepted in
    // lower case.
    const Result locked =
        Run("play --offscreen --seconds 0 --stats --data-dir " + Data().string() + " --view-section bakery");
    EXPECT_EQ(locked.exitCode, 0) << locked.err;
}

TEST_F(CliTest, StatsLeaveTheWarmUpFramesOut) {
    struct Case {
        const char* warmUp;
        const char* framesLine;
    };
    // Six offscreen frames of 1/60 s each.
    const Case cases[] = {{"", "  frames:    6 in "},
                          {"--warm-up-frames 2", "  frames:    4 in "},
                          {"--warm-up-frames 6", nullptr}};
    for (const Case& c : cases) {
        const Result result = Run("play --offscreen --mute --seconds 0.1 --stats --data-dir " +
                                  Data().string() + " " + c.warmUp);
        ASSERT_EQ(result.exitCode, 0) << c.warmUp << result.err;
        // The frames played stay at six in each case; only the measured ones go down.
        EXPECT_NE(result.out.find("played:    0.1 s in 6 frames"), std::string::npos)
            << c.warmUp << result.out;
        if (c.framesLine) {
            EXPECT_NE(result.out.find(c.framesLine), std::string::npos) << c.warmUp << result.out;
            EXPECT_NE(result.out.find("  cpu:  "), std::string::npos) << c.warmUp << result.out;
        } else {
            // With nothing measured the timing line is left out altogether.
            EXPECT_EQ(result.out.find("  cpu:  "), std::string::npos)
                << "no frame left to measure" << result.out;
        }
    }
}

TEST_F(CliTest, EveryCommandHasHelp) {
    // The empty command asks the program itself for help; the others cover the groups as well as
    // the commands inside them.
    for (const std::string command :
         {"", "run", "save", "save dump", "save clear", "save backups", "save restore", "save export",
          "save import", "content", "content validate", "content new-id", "content synth-sounds",
          "content bake-icons", "play"}) {
        const Result result = Run(command + " --help");
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_NE(result.out.find("Usage:"), std::string::npos) << command;
    }
}

TEST_F(CliTest, ShippedContentIsValid) {
    // No folder is named, so the program checks its default content.
    const Result result = Run("content validate");
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(CliTest, BrokenContentIsReportedAndTheGameRefusesToStart) {
    const fs::path broken = folder / "content";
    // The damage is done to a copy, which leaves the shipped content whole for the other tests.
    fs::copy(LARKSPUR_CONTENT_DIR, broken, fs::copy_options::recursive);
    // A dangling asset reference in the scene, and a field of the wrong type in an asset.
    std::string scene = Larkspur::Platform::Posix::Files::ReadFile(broken / "scenes/market.json", 1 << 20);
    // 27 is the length of the name being replaced. Should the scene no longer contain it, find
    // gives npos and replace throws, so the test cannot go on with an undamaged file.
    scene.replace(scene.find("data/global-parameters.json"), 27, "data/missing-parameters.json");
    Larkspur::Platform::Posix::Files::WriteFileAtomic(broken / "scenes/market.json", scene);
    std::string level =
        Larkspur::Platform::Posix::Files::ReadFile(broken / "data/economy/player-level.json", 1 << 20);
    // Works the same way, with 14 characters from the opening quote to the end of the 30.
    level.replace(level.find("\"maxLevel\": 30"), 14, "\"maxLevel\": \"thirty\"");
    Larkspur::Platform::Posix::Files::WriteFileAtomic(broken / "data/economy/player-level.json", level);

    // Both mistakes must turn up in one report, so the check may not stop at the first. For the
    // scene it names the file, the object and the field.
    const Result validate = Run("content validate " + broken.string());
    EXPECT_EQ(validate.exitCode, 1);
    EXPECT_NE(validate.err.find("scenes/market.json: Services/GlobalParameters"), std::string::npos)
        << validate.err;
    EXPECT_NE(validate.err.find("globalParametersData"), std::string::npos) << validate.err;
    EXPECT_NE(validate.err.find("data/economy/player-level.json"), std::string::npos) << validate.err;
    EXPECT_NE(validate.err.find("maxLevel"), std::string::npos) << validate.err;

    const Result run = Play("--content " + broken.string());
    // A refused start has its own exit code, 3, while the validation above ends with 1.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("the game does not start"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("maxLevel"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(SaveFile())) << "nothing is played, nothing is saved";
}

TEST_F(CliTest, NewIdHasTheTypeAndAGuid) {
    const Result result = Run("content new-id PopupBoosterData");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("PopupBoosterData_", 0), 0u);
    // The prefix is followed by a GUID of 36 characters, hyphens included, and the newline: 17 +
    // 36 + 1 = 54.
    EXPECT_EQ(result.out.size(), std::string("PopupBoosterData_").size() + 36 + 1);
    // Asking again gives another id, so it is not derived from the type name alone.
    EXPECT_NE(Run("content new-id PopupBoosterData").out, result.out);
    const Result unknown = Run("content new-id NoSuchData");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("not a data asset type"), std::string::npos);
}

} // namespace
