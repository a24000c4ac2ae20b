/*
 * Writes, appends, reads, moves aside and cleans up files through plain POSIX calls. A replacing
 * write runs in a fixed order: parent folders, a new temporary file, the data, fsync, close,
 * rename, then fsync of the folder; a failure at a step throws, and two scope guards close the
 * descriptor and unlink the temporary. RemoveStaleTemporaries parses the names that
 * CreateTemporaryFile builds, so both must agree on the pattern. KeepCopyAside decides what to do
 * from the errno that RenameNoReplace leaves behind. The one piece of state kept between calls is
 * the atomic counter behind the temporary names.
 */
#include "platform/posix/FileSystem.h"

#include "engine/platform/IFileStorage.h"
#include "platform/posix/SystemWallClock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Larkspur::Platform::Posix::Files {
namespace {

constexpr mode_t FileMode = 0600;
constexpr mode_t FolderMode = 0700;
constexpr int MaxTemporaryAttempts = 100;
// KeepCopyAside tries the bare name first, then "-1" up to "-9999", before it gives up.
constexpr int MaxAsideAttempts = 10000;

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

[[noreturn]] void ThrowErrno(const std::string& what, int error) {
    throw std::runtime_error(fmt::format("{}: {}", what, ErrnoText(error)));
}

// Closes a descriptor once, on every way out of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int Get() const { return fd; }
    // Closes now so that the error of close itself can be reported.
    int Close() {
        const int result = ::close(fd);
        // The number is forgotten even when close fails: the descriptor may already be released
        // and reused by another thread, so the destructor must not close it again.
        fd = -1;
        return result;
    }

private:
    int fd;
};

// Removes the temporary file unless Release() was called after the rename.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(std::filesystem::path file) : path(std::move(file)) {}
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    ~TemporaryFileGuard() {
        // An empty path means there is nothing to remove, which is the state Release() sets.
        if (!path.empty()) {
            ::unlink(path.c_str());
        }
    }
    void Release() { path.clear(); }

private:
    std::filesystem::path path;
};

// A bare "preferences.json" has an empty parent, which open() would reject in SyncFolder, so "."
// stands for the working directory.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Makes one folder; an existing folder is fine, anything else existing is not.
void MakeFolder(const std::filesystem::path& folder) {
    // Trying mkdir first, instead of looking first, means that a folder created by another process
    // at the same moment ends in EEXIST and is accepted below.
    if (::mkdir(folder.c_str(), FolderMode) == 0) {
        // The umask may have taken bits away; the owner needs all three.
        if (::chmod(folder.c_str(), FolderMode) != 0) {
            ThrowErrno(fmt::format("cannot set permissions of folder '{}'", folder.string()), errno);
        }
        return;
    }
    // Saved before stat, which may overwrite errno.
    const int error = errno;
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder. If stat fails, as for
    // a dangling link, the EEXIST of mkdir is reported.
    if (error == EEXIST && ::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return;
        }
        ThrowErrno(fmt::format("cannot create folder '{}'", folder.string()), ENOTDIR);
    }
    ThrowErrno(fmt::format("cannot create folder '{}'", folder.string()), error);
}

// Opens a fresh "<name>.tmp-<pid>-<counter>" beside target with O_EXCL so an
// existing file (even a stale one from an earlier run) is never reused.
int CreateTemporaryFile(const std::filesystem::path& target, std::filesystem::path& temporary) {
    // The counter separates threads of this process and the pid separates processes, so a clash is
    // normally a leftover from an earlier process that had the same pid.
    static std::atomic<unsigned long> counter{0};
    int error = 0;
    for (int attempt = 0; attempt < MaxTemporaryAttempts; ++attempt) {
        // Started again from target on each attempt, as += would otherwise pile one suffix onto
        // another.
        temporary = target;
        temporary += fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1));
        const int fd = ::open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, FileMode);
        if (fd >= 0) {
            return fd;
        }
        error = errno;
        // Only a taken name is worth another attempt; a missing permission or a full disk would
        // fail the same way under the next name.
        if (error != EEXIST) {
            break;
        }
    }
    temporary.clear();
    ThrowErrno(fmt::format("cannot create a temporary file to write '{}'", target.string()), error);
}

// Loops because write may take only part of the data: if 4 of 10 bytes go out, the view shrinks to
// the other 6 and the next round sends those. EINTR means nothing was written yet, so the same
// bytes are tried again. The target serves only the message.
void WriteAll(int fd, std::string_view data, const std::filesystem::path& target) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(fmt::format("cannot write '{}'", target.string()), errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Flushes the folder entry so the rename itself is durable. Some file
// systems cannot fsync a folder and answer EINVAL; there is nothing more to
// do on those.
void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& target) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        ThrowErrno(fmt::format("cannot open folder of '{}' to flush it", target.string()), errno);
    }
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) {
        ThrowErrno(fmt::format("cannot flush folder of '{}'", target.string()), errno);
    }
}

// Moves from to to unless to exists. Returns false (errno EEXIST) when taken.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(RENAME_NOREPLACE)
    // Here the kernel checks for the target and renames in one step, so no other writer can slip
    // in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS mean that this kind of rename is not supported, so the fallback below gets
    // its turn. Any other error, EEXIST included, is final and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    // The file system (or the C library, as in the browser build) has no atomic no-replace
    // rename; check, then rename, which leaves a short window in which another writer could
    // create the target first.
    struct stat info {};
    // lstat does not follow links, so even a dangling link counts as a taken name and is not
    // overwritten.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

void CreateFolders(const std::filesystem::path& path) {
    std::filesystem::path prefix;
    // Normalising is purely textual: "saves/./a/../b" becomes "saves/b", so "saves" and then
    // "saves/b" are made, and "a" is not. The root "/" and the empty part after a trailing slash
    // are passed over, as there is nothing to create for them.
    for (const auto& part : path.lexically_normal()) {
        prefix /= part;
        if (part.empty() || part == prefix.root_path()) {
            continue;
        }
        MakeFolder(prefix);
    }
}

void WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
    // The temporary name extends the target's own path, so both lie in this folder; rename cannot
    // move a file across file systems.
    const std::filesystem::path folder = FolderOf(path);
    CreateFolders(folder);

    std::filesystem::path temporary;
    FileDescriptor fd(CreateTemporaryFile(path, temporary));
    // Built only after CreateTemporaryFile has filled in the name. If that call throws, no file
    // was made and no guard is needed.
    TemporaryFileGuard guard(temporary);

    // Creation mode is filtered by the umask; make the result exactly 0600.
    if (::fchmod(fd.Get(), FileMode) != 0) {
        ThrowErrno(fmt::format("cannot set permissions to write '{}'", path.string()), errno);
    }
    WriteAll(fd.Get(), data, path);
    // Must come before the rename. Otherwise a power cut could leave the new name on disk pointing
    // at data that never got there.
    if (::fsync(fd.Get()) != 0) {
        ThrowErrno(fmt::format("cannot flush '{}'", path.string()), errno);
    }
    // Closed by hand because some file systems report a failed write only at close, and the
    // destructor would drop that error.
    if (fd.Close() != 0) {
        ThrowErrno(fmt::format("cannot close '{}'", path.string()), errno);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ThrowErrno(fmt::format("cannot replace '{}'", path.string()), errno);
    }
    // The temporary name is gone after the rename. Releasing before SyncFolder keeps the guard out
    // of it should the folder flush throw.
    guard.Release();
    SyncFolder(folder, path);
}

// Opens, checks, then writes once. FileMode applies only when the file is created; an existing
// file keeps its permissions. There is no fsync here, so a return means the system has the bytes,
// not yet the disk.
void AppendToFile(const std::filesystem::path& path, std::string_view data) {
    CreateFolders(FolderOf(path));
    // O_NONBLOCK: opening a pipe for writing would otherwise wait for a reader forever.
    FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, FileMode));
    if (fd.Get() < 0) {
        ThrowErrno(fmt::format("cannot open '{}' to append to it", path.string()), errno);
    }
    struct stat info {};
    // Checks the open descriptor and not the path, so the file examined is the very one written
    // to.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        throw std::runtime_error(fmt::format("cannot append to '{}': not a regular file", path.string()));
    }
    ssize_t written = 0;
    // WriteAll is not used here: a second write for the remainder could land after another
    // writer's bytes. A short write, say 5 of 8 bytes, is therefore an error, and the 5 stay in
    // the file. Empty data writes nothing but still creates the file.
    do {
        written = ::write(fd.Get(), data.data(), data.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) {
        ThrowErrno(fmt::format("cannot append to '{}'", path.string()), errno);
    }
    if (static_cast<std::size_t>(written) != data.size()) {
        throw std::runtime_error(fmt::format("cannot append to '{}': only {} of {} bytes were written",
                                             path.string(), written, data.size()));
    }
    if (fd.Close() != 0) {
        ThrowErrno(fmt::format("cannot close '{}'", path.string()), errno);
    }
}

std::string ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer forever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        const int error = errno;
        const std::string what = fmt::format("cannot open '{}'", path.string());
        // ENOTDIR means that a parent in the path is a file, so the wanted file is as absent as
        // with ENOENT. Other errors say that something is there but out of reach, and callers can
        // tell the two apart by the exception type.
        if (error == ENOENT || error == ENOTDIR) {
            ThrowErrno(what, error);
        }
        throw Engine::FileAccessError(fmt::format("{}: {}", what, ErrnoText(error)));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        throw Engine::FileAccessError(fmt::format("cannot read '{}': {}", path.string(), ErrnoText(errno)));
    }
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(info.st_mode)) {
        ThrowErrno(fmt::format("cannot read '{}'", path.string()), EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw std::runtime_error(fmt::format("cannot read '{}': not a regular file", path.string()));
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    // Refuses an oversized file before any memory is allocated for it.
    if (size > maxBytes) {
        throw std::runtime_error(
            fmt::format("'{}' is {} bytes, larger than the limit of {}", path.string(), size, maxBytes));
    }

    // Read to the end rather than trusting st_size: the file may grow, and
    // some special files report 0. One byte past the limit detects overflow.
    std::string content(static_cast<std::size_t>(size), '\0');
    std::size_t used = 0;
    for (;;) {
        // With a limit of 10 and a file of 10 bytes, the full buffer grows to 11 and the next read
        // returns 0, so the file is accepted. An eleventh byte would fill the buffer, and this
        // check would then throw.
        if (used == content.size()) {
            if (content.size() > maxBytes) {
                throw std::runtime_error(fmt::format("'{}' grew past the limit of {} bytes while being read",
                                                     path.string(), maxBytes));
            }
            // Adding 1 to SIZE_MAX would wrap to 0, so that limit is used as it is.
            const std::size_t capacity = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
            content.resize(std::min(capacity, std::max<std::size_t>(content.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd.Get(), content.data() + used, content.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw Engine::FileAccessError(
                fmt::format("cannot read '{}': {}", path.string(), ErrnoText(errno)));
        }
        // The buffer has room at this point because a full one was enlarged above, so 0 can only
        // mean the end of the file.
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    content.resize(used);
    return content;
}

std::filesystem::path KeepCopyAside(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path base = file;
    base += std::string(suffix);
    for (int attempt = 0; attempt < MaxAsideAttempts; ++attempt) {
        std::filesystem::path target = base;
        if (attempt > 0) {
            target += fmt::format("-{}", attempt);
        }
        if (RenameNoReplace(file, target)) {
            // The result is ignored on purpose of order: the file is already at its new name, and
            // that name must be returned whether or not the permissions could be tightened.
            RestrictToOwner(target);
            return target;
        }
        // Only a taken name leads to the next number; a missing source or a read-only folder
        // throws at once.
        if (errno != EEXIST) {
            ThrowErrno(fmt::format("cannot move '{}' aside to '{}'", file.string(), target.string()), errno);
        }
    }
    throw std::runtime_error(
        fmt::format("cannot move '{}' aside: every name like '{}-N' is taken", file.string(), base.string()));
}

std::filesystem::path KeepUnreadableAside(const std::filesystem::path& file) {
    // UTC time as "20261222T183922Z".
    const std::string iso = SystemWallClock().UtcNow().ToIso8601();
    std::string stamp;
    // The first 19 characters, as in "2026-12-22T18:39:22", leave out any fraction or zone;
    // dropping '-' and ':' gives "20261222T183922". Two files set aside in the same second are
    // told apart by KeepCopyAside's number.
    for (char c : iso.substr(0, 19)) {
        if (c != '-' && c != ':') {
            stamp += c;
        }
    }
    return KeepCopyAside(file, fmt::format(".unreadable-{}Z", stamp));
}

bool RestrictToOwner(const std::filesystem::path& path) {
    struct stat info {};
    // chmod follows links, so a link must be turned away here or the permissions of its target
    // would change.
    if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) {
        return false;
    }
    const mode_t wanted = S_ISDIR(info.st_mode) ? FolderMode : FileMode;
    // The mask 07777 covers the set-id and sticky bits too, so they also count as a difference. A
    // file at 0644 goes on to chmod, one at 0600 is done.
    if ((info.st_mode & 07777) == wanted) {
        return true;
    }
    return ::chmod(path.c_str(), wanted) == 0;
}

// Errors are collected in error codes and not thrown. A missing folder gives an empty result, and
// an error midway ends the walk with what was removed so far.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder) {
    constexpr auto MaxWriteAge = std::chrono::hours(1);
    std::vector<std::filesystem::path> removed;
    std::error_code error;
    auto it = std::filesystem::recursive_directory_iterator(folder, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        // "<target>.tmp-<pid>-<counter>", as CreateTemporaryFile names them.
        const std::string name = it->path().filename().string();
        // Searches from the end, since the target's own name may contain ".tmp-" as well. In
        // "save.json.tmp-412-7" the marker is at 9, the pid is 412 and the counter 7.
        const std::size_t marker = name.rfind(".tmp-");
        if (marker == std::string::npos) {
            continue;
        }
        const char* first = name.data() + marker + 5;
        const char* last = name.data() + name.size();
        long pid = 0;
        unsigned long counter = 0;
        auto parsed = std::from_chars(first, last, pid);
        // from_chars accepts a minus sign, and kill gives zero and negative numbers a meaning for
        // process groups, so only a positive pid may pass.
        if (parsed.ec != std::errc() || parsed.ptr == last || *parsed.ptr != '-' || pid <= 0) {
            continue;
        }
        parsed = std::from_chars(parsed.ptr + 1, last, counter);
        // The digits must reach the end of the name, so "save.json.tmp-412-7.bak" is left alone.
        if (parsed.ec != std::errc() || parsed.ptr != last) {
            continue;
        }
        // Signal 0 sends nothing and only asks whether the process exists. A failure with EPERM
        // means it runs under another user, so ESRCH alone counts as gone.
        const bool writerGone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        std::error_code timeError;
        const auto written = it->last_write_time(timeError);
        // Age is the second test because a pid can be reused: an unrelated process with the old
        // number would otherwise keep the file forever.
        const bool old = !timeError && std::filesystem::file_time_type::clock::now() - written > MaxWriteAge;
        if ((writerGone || old) && ::unlink(it->path().c_str()) == 0) {
            removed.push_back(it->path());
        }
    }
    return removed;
}

} // namespace Larkspur::Platform::Posix::Files
