/*
 * Gives written files modification times that rise by at least a millisecond each. The constructor
 * finds the starting point, Written() moves lastStamp_ forward, and both kinds of change end in
 * Changed(), which counts and calls back.
 */
#include "platform/web/StorageSync.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>

namespace Larkspur::Platform::Web {
namespace {

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The modification time of path in whole milliseconds, or 0 when it cannot be read.
std::int64_t ModifiedMilliseconds(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

} // namespace

StorageSync::StorageSync(const std::filesystem::path& folder, std::function<void()> changed)
    : changed_(std::move(changed)), lastStamp_(NowMilliseconds()) {
    std::error_code error;
    auto it = std::filesystem::recursive_directory_iterator(folder, error);
    // An error, such as a missing folder, ends the scan without throwing; lastStamp_ keeps the
    // highest time seen so far, at least the clock's.
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        lastStamp_ = std::max(lastStamp_, ModifiedMilliseconds(it->path()));
    }
}

void StorageSync::Written(const std::filesystem::path& path) {
    // With lastStamp_ at 5000, a clock at 5000 or 4200 gives 5001; one at 5003 gives 5003.
    const std::int64_t stamp = std::max(NowMilliseconds(), lastStamp_ + 1);
    const timespec stamped{static_cast<time_t>(stamp / 1000), static_cast<long>(stamp % 1000) * 1000000};
    const timespec times[2] = {stamped, stamped};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0) {
        // Advances only on success, so a failed stamping uses up no time.
        lastStamp_ = stamp;
    }
    Changed();
}

void StorageSync::Changed() {
    // Counted first, so the callback sees a total that includes this change.
    ++changes_;
    if (changed_) {
        changed_();
    }
}

} // namespace Larkspur::Platform::Web
