// The browser's data folder reports every change, so that it is copied to the page's database, and
// stamps each written file later than any stamp before it: the copy sends a file only when its time
// (in whole milliseconds) differs from the one the database holds, so two saves in one millisecond
// must still differ. Real files in a temporary folder.
#include "platform/web/StorageSync.h"

#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "platform/web/SyncedFolderStorage.h"
#include "platform/web/SyncedPreferenceStore.h"
#include "support/TempFolder.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace Larkspur::Platform::Web {
namespace {

using Engine::Testing::TempFolder;
namespace fs = std::filesystem;

std::int64_t ModifiedMs(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

class StorageSyncTest : public ::testing::Test {
protected:
    StorageSyncTest()
        : folder(temp / "data"), sync(temp / "data", [this] { ++reports; }), storage(folder, sync),
          preferences(temp / "data" / "preferences.json"),
          syncedPreferences(preferences, temp / "data" / "preferences.json", sync) {}

    TempFolder temp;
    int reports = 0;
    Posix::FolderFileStorage folder;
    StorageSync sync;
    SyncedFolderStorage storage;
    Posix::FilePreferenceStore preferences;
    SyncedPreferenceStore syncedPreferences;
};

TEST_F(StorageSyncTest, EveryChangeIsReportedAndNothingElse) {
    storage.Replace("Larkspur.dat", "old");
    struct Case {
        const char* what;
        std::function<void()> call;
        int reports;
    };
    const Case cases[] = {
        {"a replace", [&] { storage.Replace("Larkspur.dat", "new"); }, 1},
        {"a replace in a sub-folder", [&] { storage.Replace("backups/one.dat", "b"); }, 1},
        {"an append", [&] { storage.Append("log.txt", "line\n"); }, 1},
        {"a read", [&] { static_cast<void>(storage.Read("Larkspur.dat", 100)); }, 0},
        {"a look", [&] { static_cast<void>(storage.Exists("Larkspur.dat") && storage.List().size() > 0); },
         0},
        {"a removal", [&] { EXPECT_TRUE(storage.Remove("log.txt")); }, 1},
        {"a removal of nothing", [&] { EXPECT_FALSE(storage.Remove("log.txt")); }, 0},
        {"a file kept aside", [&] { static_cast<void>(storage.KeepUnreadableAside("backups/one.dat")); }, 1},
        {"a preference set", [&] { syncedPreferences.SetInt("launches", 3); }, 0},
        {"the preferences saved", [&] { syncedPreferences.Save(); }, 1},
        {"a replace that fails (a folder in the way)",
         [&] { EXPECT_THROW(storage.Replace("backups", "x"), std::runtime_error); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = reports;
        c.call();
        EXPECT_EQ(reports - before, c.reports);
    }
    EXPECT_EQ(sync.Changes(), static_cast<std::uint64_t>(reports));
    EXPECT_EQ(storage.Read("Larkspur.dat", 100), "new") << "the folder storage's own work is unchanged";
    EXPECT_EQ(preferences.GetInt("launches"), 3);
}

TEST_F(StorageSyncTest, WritesWithinOneMillisecondStillGetLaterTimes) {
#if defined(__EMSCRIPTEN__)
    // The page's memory file system keeps the stamps (the browser tests play on it); here, under
    // node, emscripten sets file times in seconds taken for milliseconds, and stat gives whole seconds.
    GTEST_SKIP() << "emscripten's file system under node cannot keep millisecond times";
#endif
    const fs::path save = temp / "data" / "Larkspur.dat";
    storage.Replace("Larkspur.dat", "first");
    std::int64_t previous = ModifiedMs(save);
    // Far more writes than milliseconds pass: each must still move the time on.
    for (int i = 0; i < 50; ++i) {
        storage.Replace("Larkspur.dat", "save " + std::to_string(i));
        const std::int64_t now = ModifiedMs(save);
        ASSERT_GT(now, previous) << "write " << i;
        previous = now;
    }
    syncedPreferences.SetString("key", "value");
    syncedPreferences.Save();
    EXPECT_GT(ModifiedMs(temp / "data" / "preferences.json"), previous) << "one clock for every file";
    EXPECT_EQ(sync.LastStamp(), ModifiedMs(temp / "data" / "preferences.json"));
}

TEST(StorageSyncClockTest, StampsStartAfterTheNewestFileAlreadyThere) {
#if defined(__EMSCRIPTEN__)
    // The page's memory file system keeps the stamps (the browser tests play on it); here, under
    // node, emscripten sets file times in seconds taken for milliseconds, and stat gives whole seconds.
    GTEST_SKIP() << "emscripten's file system under node cannot keep millisecond times";
#endif
    TempFolder temp;
    Posix::FolderFileStorage folder(temp / "data");
    folder.Replace("old/Larkspur.dat", "from a clock an hour ahead");
    const auto hourAhead =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() +
        3600;
    const timespec times[2] = {{static_cast<time_t>(hourAhead), 0}, {static_cast<time_t>(hourAhead), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (temp / "data" / "old" / "Larkspur.dat").c_str(), times, 0), 0);

    StorageSync sync(temp / "data", nullptr);
    SyncedFolderStorage storage(folder, sync);
    storage.Replace("Larkspur.dat", "now");
    EXPECT_GT(ModifiedMs(temp / "data" / "Larkspur.dat"), hourAhead * 1000);
}

} // namespace
} // namespace Larkspur::Platform::Web
