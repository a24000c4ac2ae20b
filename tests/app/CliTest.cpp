// End-to-end checks of the `larkspur` executable: each test runs the real binary on a fresh data
// folder and looks at what it printed and what it left on disk.
#include "engine/core/DateTime.h"
#include "game/persistence/SaveCipher.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FileSystem.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    CliTest() {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("larkspur-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~CliTest() override { fs::remove_all(folder); }

    Result Run(const std::string& arguments) {
        const fs::path errFile = folder / "stderr.txt";
        const std::string command = std::string(LARKSPUR_BINARY) + " " + arguments + " 2>" + errFile.string();
        Result result;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            result.out.append(buffer.data(), n);
        }
        const int status = ::pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = Larkspur::Platform::Posix::Files::ReadFile(errFile, 1 << 20);
        return result;
    }
    Result Play(const std::string& extra = "", double seconds = 1) {
        return Run("run --headless --seconds " + std::to_string(seconds) + " --data-dir " + Data().string() +
                   " " + extra);
    }
    fs::path Data() const { return folder / "data"; }
    fs::path SaveFile() const { return Data() / "Larkspur.dat"; }

    nlohmann::ordered_json DecipheredSave() {
        Larkspur::Platform::Posix::FilePreferenceStore preferences(Data() / "preferences.json");
        const auto cipher = Larkspur::Persistence::SaveCipher::ReadFromPreferences(preferences);
        return nlohmann::ordered_json::parse(
            cipher.Decipher(Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 24)));
    }
    std::vector<fs::path> KeptFiles() {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(Data())) {
            if (entry.path().filename().string().starts_with("Larkspur.dat.unreadable-")) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }

    fs::path folder;
};

TEST_F(CliTest, HeadlessRunLeavesAnEncipheredSave) {
    const Result result = Play("", 65);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto save = DecipheredSave();
    EXPECT_EQ(save.begin().key(), "$type");
    ASSERT_TRUE(save.contains("PlayerResourcesData"));
    EXPECT_EQ(save["PlayerResourcesData"]["$type"], "Larkspur.Economy.PlayerResources+SaveData, Larkspur");
    EXPECT_NE(result.out.find("simulated: 65.0 s in 3900 frames"), std::string::npos) << result.out;
}

TEST_F(CliTest, MoneyAddedInOneRunIsTheBalanceOfTheNext) {
    ASSERT_EQ(Play("--add-money 750", 0).exitCode, 0);
    const Result second = Play("", 0); // no frames: the balance as loaded, before any sale
    EXPECT_NE(second.out.find("money:     750 "), std::string::npos) << second.out;
    EXPECT_EQ(DecipheredSave()["PlayerResourcesData"]["Money"], 750.0);
}

// A simulated run plays faster than real time, so its clocks end ahead of the real ones; the next run
// on the same save goes on from there instead of starting back at the real clocks.
TEST_F(CliTest, ChainedHeadlessRunsPlayAsOneLongSession) {
    ASSERT_EQ(Play("", 120).exitCode, 0);
    const auto first = DecipheredSave()["GameTimeService"];
    const Result second = Play("", 60);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::string marker = "Time since last session: ";
    const auto at = second.err.find(marker);
    ASSERT_NE(at, std::string::npos) << second.err;
    EXPECT_GE(std::stod(second.err.substr(at + marker.size())), 0.0) << second.err;

    const auto after = DecipheredSave()["GameTimeService"];
    EXPECT_GE(after["DeviceElapsedTime"].get<double>(), first["DeviceElapsedTime"].get<double>() + 60);
    const auto gameTime = [](const nlohmann::ordered_json& record) {
        return *Engine::DateTime::ParseIso8601(record["GameTime"].get<std::string>());
    };
    EXPECT_GE(gameTime(after).SecondsSince(gameTime(first)), 60.0) << "the game clock goes on, never back";
}

TEST_F(CliTest, UnreadableSaveIsReportedKeptAndReplaced) {
    ASSERT_EQ(Play("--add-money 10").exitCode, 0);
    Larkspur::Platform::Posix::Files::WriteFileAtomic(SaveFile(), "not a save at all");
    const Result result = Play();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("Could not load save data. Exception:"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("money:     0 "), std::string::npos) << result.out;
    const auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Larkspur::Platform::Posix::Files::ReadFile(kept[0], 1024), "not a save at all");
    EXPECT_NO_THROW(DecipheredSave()) << "the next save is a good one";
}

TEST_F(CliTest, DevRunsWritePlainJsonAndDumpShowsTheSameRecordsEitherWay) {
    ASSERT_EQ(Play("--dev --add-money 42").exitCode, 0);
    const std::string plain = Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 20);
    ASSERT_EQ(plain.rfind("{\"$type\":", 0), 0u);
    const Result devDump = Run("save dump --data-dir " + Data().string());
    ASSERT_EQ(devDump.exitCode, 0) << devDump.err;

    ASSERT_EQ(Play().exitCode, 0); // a player build reads it and enciphers the next save
    ASSERT_NE(Larkspur::Platform::Posix::Files::ReadFile(SaveFile(), 1 << 20).front(), '{');
    const Result dump = Run("save dump --data-dir " + Data().string());
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const auto a = nlohmann::ordered_json::parse(devDump.out);
    const auto b = nlohmann::ordered_json::parse(dump.out);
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
    EXPECT_EQ(Run("save dump --data-dir " + Data().string()).exitCode, 1);
}

TEST_F(CliTest, BadArgumentsGetAMessageNotACrash) {
    const std::vector<std::string> cases = {
        "run --headless --seconds abc",
        "run --headless --add-money -5",
        "run --headless --no-such-flag",
        "save",
        "play --size 12x",
        "play --seconds abc",
        "run --headless --data-dir /proc/forbidden/place",
        "run --headless --away 50",
        "run --headless --dev --realtime --away 50",
        "run --headless --time-scale nan",
        "run --headless --seconds nan",
        "run --headless --seconds -nan",
        "run --headless --dev --away nan",
        "run --headless --time-scale inf",
    };
    for (const auto& arguments : cases) {
        const Result result = Run(arguments);
        EXPECT_GT(result.exitCode, 0) << arguments;
        EXPECT_LT(result.exitCode, 128) << arguments << " must not die of a signal";
        EXPECT_FALSE(result.err.empty() && result.out.empty()) << arguments;
    }
}

TEST_F(CliTest, EveryCommandHasHelp) {
    for (const std::string command : {"", "run", "save", "save dump", "save clear", "content",
                                      "content validate", "content new-id", "content synth-sounds"}) {
        const Result result = Run(command + " --help");
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_NE(result.out.find("Usage:"), std::string::npos) << command;
    }
}

TEST_F(CliTest, ShippedContentIsValid) {
    const Result result = Run("content validate");
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(CliTest, BrokenContentIsReportedAndTheGameRefusesToStart) {
    const fs::path broken = folder / "content";
    fs::copy(LARKSPUR_CONTENT_DIR, broken, fs::copy_options::recursive);
    // A dangling asset reference in the scene, and a field of the wrong type in an asset.
    std::string scene = Larkspur::Platform::Posix::Files::ReadFile(broken / "scenes/market.json", 1 << 20);
    scene.replace(scene.find("data/global-parameters.json"), 27, "data/missing-parameters.json");
    Larkspur::Platform::Posix::Files::WriteFileAtomic(broken / "scenes/market.json", scene);
    std::string level =
        Larkspur::Platform::Posix::Files::ReadFile(broken / "data/economy/player-level.json", 1 << 20);
    level.replace(level.find("\"maxLevel\": 30"), 14, "\"maxLevel\": \"thirty\"");
    Larkspur::Platform::Posix::Files::WriteFileAtomic(broken / "data/economy/player-level.json", level);

    const Result validate = Run("content validate " + broken.string());
    EXPECT_EQ(validate.exitCode, 1);
    EXPECT_NE(validate.err.find("scenes/market.json: Services/GlobalParameters"), std::string::npos)
        << validate.err;
    EXPECT_NE(validate.err.find("globalParametersData"), std::string::npos) << validate.err;
    EXPECT_NE(validate.err.find("data/economy/player-level.json"), std::string::npos) << validate.err;
    EXPECT_NE(validate.err.find("maxLevel"), std::string::npos) << validate.err;

    const Result run = Play("--content " + broken.string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("the game does not start"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("maxLevel"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(SaveFile())) << "nothing is played, nothing is saved";
}

TEST_F(CliTest, NewIdHasTheTypeAndAGuid) {
    const Result result = Run("content new-id PopupBoosterData");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("PopupBoosterData_", 0), 0u);
    EXPECT_EQ(result.out.size(), std::string("PopupBoosterData_").size() + 36 + 1);
    EXPECT_NE(Run("content new-id PopupBoosterData").out, result.out);
    const Result unknown = Run("content new-id NoSuchData");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("not a data asset type"), std::string::npos);
}

} // namespace
