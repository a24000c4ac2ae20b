// StorageSync: what the browser build's data folder needs so that the page's persistent storage
// (IndexedDB) follows it. The folder lives in memory (emscripten's MEMFS, where a rename is atomic)
// and is copied to the database after every change; that copy sends a file again only when its
// modification time differs from the one stored with it, in whole milliseconds. Two writes of the
// same file within one millisecond would keep the same time, and the second would never reach the
// database, so every written file is stamped with a time later than any stamp before it.
//
// Written() stamps a file and reports a change; Changed() reports one that wrote nothing (a file
// removed). The report is the callback given at construction (on the page: a copy to the database
// queued after the frame). Not thread-safe; the page has one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace Larkspur::Platform::Web {

class StorageSync {
public:
    // Stamps start after the newest file below folder, so that a clock set back since the last
    // session cannot stamp a file with a time the database already holds for it.
    StorageSync(const std::filesystem::path& folder, std::function<void()> changed);

    // Stamps path (its access and modification times) with the next time and reports a change.
    // A file that is not there is only reported.
    void Written(const std::filesystem::path& path);
    void Changed();

    // The last stamp given, milliseconds since the epoch.
    std::int64_t LastStamp() const { return lastStamp_; }
    // How many changes were reported.
    std::uint64_t Changes() const { return changes_; }

private:
    std::function<void()> changed_;
    std::int64_t lastStamp_ = 0;
    std::uint64_t changes_ = 0;
};

} // namespace Larkspur::Platform::Web
