/*
 * Runs a folder-backed storage against real files and checks both its answers and what the file
 * system holds afterwards. Each test has its own TempFolder, and storage names are relative paths
 * below the storage's folder, so a test can reach the same file directly to check its mode or to
 * put a directory in its way. Refused names surface as std::invalid_argument and failed file
 * operations as std::runtime_error, two unrelated branches of the standard exceptions, so neither
 * check accepts the other kind.
 */
#include "platform/posix/FolderFileStorage.h"

#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace Larkspur::Platform::Posix {
namespace {

using Engine::Testing::TempFolder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

namespace fs = std::filesystem;

// The mask keeps the permission, set-id and sticky bits and drops the file type, so a plain file
// compares equal to 0600. If stat fails, the zeroed info gives mode 0 and the expectation inside
// records the failure.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(FolderFileStorageTest, NamesAreFilesBelowTheFolder) {
    TempFolder temp;
    FolderFileStorage storage(temp / "data");
    EXPECT_FALSE(storage.Exists("Larkspur.dat"));
    EXPECT_THAT(storage.List(), ElementsAre()) << "a folder not yet made holds nothing";

    // The explicit length keeps the embedded zero: 4 + 1 + 5 = 10 bytes. Built from the literal
    // alone, the string would stop at "save" and the test would no longer cover binary content.
    const std::string binary("save\0bytes", 10);
    storage.Replace("Larkspur.dat", binary);
    storage.Replace("cache/market.navmesh", "mesh");
    EXPECT_TRUE(storage.Exists("Larkspur.dat"));
    EXPECT_EQ(storage.Read("Larkspur.dat", 1024), binary);
    EXPECT_EQ(storage.Read("cache/market.navmesh", 1024), "mesh");
    EXPECT_EQ(storage.Describe("Larkspur.dat"), (temp / "data" / "Larkspur.dat").string());
    // ElementsAre checks order as well as content; in byte order the capital L sorts before the
    // lower-case c.
    EXPECT_THAT(storage.List(), ElementsAre("Larkspur.dat", "cache/market.navmesh"));
    EXPECT_EQ(ModeOf(temp / "data" / "Larkspur.dat"), 0600u);
    EXPECT_EQ(ModeOf(temp / "data" / "cache"), 0700u);

    EXPECT_TRUE(storage.Remove("Larkspur.dat"));
    EXPECT_FALSE(storage.Remove("Larkspur.dat")) << "nothing left to remove";
    EXPECT_FALSE(storage.Exists("Larkspur.dat"));
    EXPECT_THAT(storage.List(), ElementsAre("cache/market.navmesh"));
}

TEST(FolderFileStorageTest, NamesThatCouldLeaveTheFolderAreRefused) {
    TempFolder temp;
    FolderFileStorage storage(temp / "data");
    const std::vector<std::string> names = {"",     "/etc/passwd", "../outside", "a/../../outside",
                                            "a//b", "a/",          "./a",        std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(storage.Replace(name, "x"), std::invalid_argument);
        EXPECT_THROW(static_cast<void>(storage.Read(name, 10)), std::invalid_argument);
        EXPECT_THROW(storage.Remove(name), std::invalid_argument);
    }
    // The storage's folder is temp/data, so both "../outside" and "a/../../outside" would resolve
    // to temp/outside. Its absence shows that the refusal came before anything was written.
    EXPECT_FALSE(fs::exists(temp / "outside"));
    try {
        storage.Append("../bad\nname", "x");
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("'../bad\\x0aname'"))
            << "shown without the raw control character";
    }
}

TEST(FolderFileStorageTest, ReadsAreBoundedAndFailuresNameThePath) {
    TempFolder temp;
    FolderFileStorage storage(temp.Path());
    storage.Replace("big.dat", std::string(100, 'x'));
    try {
        // The file holds 100 bytes, one more than the limit, so this is the smallest overrun.
        static_cast<void>(storage.Read("big.dat", 99));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr((temp / "big.dat").string()));
        EXPECT_THAT(error.what(), HasSubstr("limit of 99"));
    }
    EXPECT_THROW(static_cast<void>(storage.Read("missing.dat", 99)), std::runtime_error);

    // A folder where a file should be: it exists, cannot be read and cannot be removed as a file.
    fs::create_directories(temp / "folder.dat" / "inside");
    EXPECT_TRUE(storage.Exists("folder.dat"));
    EXPECT_THROW(static_cast<void>(storage.Read("folder.dat", 99)), std::runtime_error);
    try {
        // The child folder keeps folder.dat from being empty, so a removal that accepts empty
        // directories would fail here too.
        storage.Remove("folder.dat");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot remove '" + (temp / "folder.dat").string() + "'"));
    }
}

TEST(FolderFileStorageTest, AppendsWholeChunksFromSeveralThreads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "the browser build is single-threaded";
#endif
    TempFolder temp;
    FolderFileStorage storage(temp / "data");
    // The file exists before the threads start, so they contend over appending and not over
    // creating it.
    storage.Append("events.jsonl", "");
    EXPECT_EQ(storage.Read("events.jsonl", 10), "") << "an empty append creates the file";
    EXPECT_EQ(ModeOf(temp / "data" / "events.jsonl"), 0600u);

    constexpr int Threads = 4;
    constexpr int Lines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([&storage, t] {
            // Each thread writes its own letter, 'a' to 'd', 100 times plus a newline. A chunk
            // split by another thread then shows up as a wrong length or as a line of mixed
            // letters.
            const std::string line = std::string(100, static_cast<char>('a' + t)) + "\n";
            for (int i = 0; i < Lines; ++i) {
                storage.Append("events.jsonl", line);
            }
        });
    }
    // Joining comes before the read so that all appends are finished, and before the vector is
    // destroyed, because destroying a joinable std::thread ends the program.
    for (auto& writer : writers) {
        writer.join();
    }
    // The expected text is 4 * 200 * 101 = 80800 bytes, well below the limit of 1048576.
    std::istringstream text(storage.Read("events.jsonl", 1 << 20));
    int count = 0;
    for (std::string line; std::getline(text, line); ++count) {
        ASSERT_EQ(line.size(), 100u) << "line " << count;
        ASSERT_EQ(line.find_first_not_of(line[0]), std::string::npos) << "interleaved: " << line;
    }
    EXPECT_EQ(count, Threads * Lines);

    fs::create_directories(temp / "data" / "blocked.jsonl");
    EXPECT_THROW(storage.Append("blocked.jsonl", "x"), std::runtime_error);
}

TEST(FolderFileStorageTest, UnreadableFilesAreKeptAsideUnderANewName) {
    TempFolder temp;
    FolderFileStorage storage(temp.Path());
    storage.Replace("Larkspur.dat", "damaged");
    const std::string first = storage.KeepUnreadableAside("Larkspur.dat");
    // MatchesRegex must match the whole string, so the first name kept has nothing after the Z.
    EXPECT_THAT(first, MatchesRegex(R"(Larkspur\.dat\.unreadable-[0-9]{8}T[0-9]{6}Z)"));
    EXPECT_FALSE(storage.Exists("Larkspur.dat"));
    EXPECT_EQ(storage.Read(first, 100), "damaged");

    // A second damaged file within the same second never replaces the first one kept.
    storage.Replace("Larkspur.dat", "damaged again");
    // The time in the name has a resolution of one second, so two calls this close usually share
    // it and the time alone cannot keep the names apart.
    const std::string second = storage.KeepUnreadableAside("Larkspur.dat");
    EXPECT_NE(second, first);
    EXPECT_EQ(storage.Read(first, 100), "damaged");
    EXPECT_EQ(storage.Read(second, 100), "damaged again");
    // The call before moved the file away, so the name no longer has a file behind it.
    EXPECT_THROW(storage.KeepUnreadableAside("Larkspur.dat"), std::runtime_error) << "nothing to keep";
}

} // namespace
} // namespace Larkspur::Platform::Posix
