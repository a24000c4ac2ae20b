// The player's own files (the save, caches the game rebuilds), kept by the platform: a private
// folder on a desktop, a database in a browser. Files are addressed by names relative to the
// storage's root, such as "Larkspur.dat" or "cache/market.navmesh": one or more parts joined by
// '/', none of them empty, "." or "..", so that a name can never reach outside the root. A name
// that breaks these rules throws std::invalid_argument.
//
// Every failure of the storage itself throws std::runtime_error with a message that names the
// file (as Describe gives it) and the reason. Implementations may be called from several threads.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Read found something under the name but could not get at its content at all (no permission, a
// device error). Unlike a file that was read and found damaged, this says nothing about what the
// file holds: a caller must leave it as it is, never replace it or move it aside.
class FileAccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IFileStorage {
public:
    virtual ~IFileStorage() = default;

    // The whole content of name; throws when it is missing, is not a plain file (a folder, a pipe),
    // holds more than maxBytes (so a damaged or hostile file never makes the caller allocate
    // without limit) or, as FileAccessError, when it is there but cannot be opened or read.
    virtual std::string Read(std::string_view name, std::size_t maxBytes) const = 0;
    // Replaces the content of name (creating it) atomically: whatever happens, afterwards name
    // holds either all of its old content or all of data.
    virtual void Replace(std::string_view name, std::string_view data) = 0;
    // Adds data at the end of name, creating it when missing; the data of one call is never
    // interleaved with that of another.
    virtual void Append(std::string_view name, std::string_view data) = 0;
    // Whether anything is stored under name (on a file system, a folder in the way counts: reading
    // it then fails and it can be kept aside); false as well when the storage cannot tell.
    virtual bool Exists(std::string_view name) const = 0;
    // Deletes name; false when there was nothing to delete.
    virtual bool Remove(std::string_view name) = 0;
    // Moves name, a file that could not be used, out of the way without deleting it, to
    // name + ".unreadable-<UTC yyyymmddThhmmssZ>" (with "-1", "-2", ... added when that is taken),
    // and returns the new name.
    virtual std::string KeepUnreadableAside(std::string_view name) = 0;
    // The names of every file in the storage, sorted.
    virtual std::vector<std::string> List() const = 0;
    // Where name lives, for messages to the player or a developer (a path, a database key).
    virtual std::string Describe(std::string_view name) const = 0;
};

} // namespace Engine
