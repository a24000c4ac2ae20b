// File helpers for everything the game keeps on disk (saves, preferences).
//
// Writes are atomic: the bytes go to a private temporary file in the same
// folder, which is flushed to disk and then renamed over the target, and the
// folder itself is flushed so the rename survives a power cut. A crash at any
// moment therefore leaves either the old file or the new one, never a torn
// mix. Files and folders are created owner-only (0600 / 0700) because they
// hold the player's data. Reads are bounded so a corrupt or hostile file
// cannot make us allocate without limit. Damaged files are never deleted:
// KeepCopyAside moves them out of the way so they can still be inspected.
// All failures throw std::runtime_error naming the path and the OS reason.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Larkspur::Platform::Posix::Files {

// Creates path and any missing parents with mode 0700; existing folders are
// left as they are. Throws when a component exists but is not a folder.
void CreateFolders(const std::filesystem::path& path);

// Replaces path with data atomically; the result has mode 0600. Missing
// parent folders are created (0700). On failure no temporary file is left
// behind and the old file is untouched, except when only the final flush of
// the folder fails: the new content is then in place but maybe not durable.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// Appends data to path with one O_APPEND write, so that appends from several
// writers never interleave; creates path (0600) and missing parent folders
// (0700) first.
void AppendToFile(const std::filesystem::path& path, std::string_view data);

// Returns the whole content of path; throws when it is missing, is not a
// regular file (a folder, a pipe, a device: never opened in a way that could
// block) or holds more than maxBytes, and Engine::FileAccessError when it is
// there but cannot be opened or read (permissions, I/O errors).
std::string ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

// Renames file to file + suffix, or to file + suffix + "-1", "-2", ... when
// that name is taken (never overwriting anything), and makes the copy
// owner-only. Returns the new path.
std::filesystem::path KeepCopyAside(const std::filesystem::path& file, std::string_view suffix);

// Takes every permission of group and others away from path (0600 for a file,
// 0700 for a folder), which an older version or the user may have left open.
// Symbolic links are left alone. Best effort: false when it could not.
bool RestrictToOwner(const std::filesystem::path& path);

// Deletes the temporary files WriteFileAtomic leaves behind when a process
// dies mid-write, anywhere below folder: names ending ".tmp-<pid>-<n>" whose
// writer is no longer running or that are over an hour old (a write takes
// milliseconds). Returns what it deleted; never throws.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder);

// Keeps a file that could not be read beside itself as file + ".unreadable-<UTC yyyymmddThhmmssZ>".
std::filesystem::path KeepUnreadableAside(const std::filesystem::path& file);

} // namespace Larkspur::Platform::Posix::Files
