/*
 * Maps storage names to paths below one root folder and leaves most of the disk work to the Files
 * helpers. Operations that take a name pass it through PathOf, which throws for an unfit name
 * before the file system is touched. List and RemoveStaleTemporaries go the other way and turn
 * paths found below the root into '/'-separated names that the other methods accept.
 */
#include "platform/posix/FolderFileStorage.h"

#include "platform/posix/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fmt/format.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Larkspur::Platform::Posix {
namespace {

// Whether name is one or more '/'-separated parts, none empty, "." or "..", without NUL.
bool IsPlainName(std::string_view name) {
    // A NUL would end the path early once it is passed on as a C string, so "a\0b" would reach the
    // file "a".
    if (name.empty() || name.find('\0') != std::string_view::npos) {
        return false;
    }
    // For "a/b" the parts are "a" and "b", and the second ends at the name's end. "/a" fails on
    // its empty first part and "a/" on its empty last one.
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (end == name.size()) {
            return true;
        }
        start = end + 1;
    }
}

// name with anything but printable ASCII shown as \xNN, for a message.
std::string Printable(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        // The backslash is escaped too, so a "\x" in the message can only come from this function.
        if (c >= ' ' && c <= '~' && c != '\\') {
            shown += c;
        } else {
            shown += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        }
    }
    return shown;
}

} // namespace

FolderFileStorage::FolderFileStorage(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path FolderFileStorage::PathOf(std::string_view name) const {
    if (!IsPlainName(name)) {
        throw std::invalid_argument(
            fmt::format("'{}' is not a file name inside the storage", Printable(name)));
    }
    // Joining an absolute path would discard root_ altogether; IsPlainName has ruled that out by
    // refusing a leading '/'.
    return root_ / std::filesystem::path(name);
}

std::string FolderFileStorage::Read(std::string_view name, std::size_t maxBytes) const {
    return Files::ReadFile(PathOf(name), maxBytes);
}

void FolderFileStorage::Replace(std::string_view name, std::string_view data) {
    Files::WriteFileAtomic(PathOf(name), data);
}

void FolderFileStorage::Append(std::string_view name, std::string_view data) {
    Files::AppendToFile(PathOf(name), data);
}

// An error while looking, such as a parent folder without access, counts as not existing. An unfit
// name still throws, and a folder counts as existing.
bool FolderFileStorage::Exists(std::string_view name) const {
    std::error_code error;
    return std::filesystem::exists(PathOf(name), error);
}

bool FolderFileStorage::Remove(std::string_view name) {
    const std::filesystem::path path = PathOf(name);
    if (::unlink(path.c_str()) == 0) {
        return true;
    }
    const int error = errno;
    // A file that is already gone is a normal outcome, so removing twice gives true and then
    // false.
    if (error == ENOENT) {
        return false;
    }
    throw std::runtime_error(fmt::format("cannot remove '{}': {}", path.string(),
                                         std::error_code(error, std::generic_category()).message()));
}

std::string FolderFileStorage::KeepUnreadableAside(std::string_view name) {
    const std::filesystem::path path = PathOf(name);
    const std::string aside = Files::KeepUnreadableAside(path).string();
    // The new path is the old one with a suffix, so the new name is the old one with it.
    return std::string(name) + aside.substr(path.string().size());
}

std::vector<std::string> FolderFileStorage::List() const {
    std::vector<std::string> names;
    std::error_code error;
    // Before the first write there may be no folder yet; that is an empty storage, not an error.
    if (!std::filesystem::exists(root_, error)) {
        return names;
    }
    auto it = std::filesystem::recursive_directory_iterator(root_, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            names.push_back(it->path().lexically_relative(root_).generic_string());
        }
    }
    // An error ends the loop just as the end does, so it is checked here lest a partial list pass
    // for a complete one.
    if (error) {
        throw std::runtime_error(fmt::format("cannot list '{}': {}", root_.string(), error.message()));
    }
    // A folder walk comes in no particular order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FolderFileStorage::RemoveStaleTemporaries() {
    std::vector<std::string> names;
    for (const auto& path : Files::RemoveStaleTemporaries(root_)) {
        names.push_back(path.lexically_relative(root_).generic_string());
    }
    return names;
}

std::string FolderFileStorage::Describe(std::string_view name) const {
    return PathOf(name).string();
}

} // namespace Larkspur::Platform::Posix
