// IFileStorage in a folder of the local file system (the player's data folder): a name is a path
// below the folder. Replacing goes through Files::WriteFileAtomic (temporary file, flush, rename),
// appending through one O_APPEND write; files are created owner-only (0600) and sub-folders 0700.
// Messages name the full path of the file. Safe to use from several threads: it keeps no state
// but the folder.
#pragma once

#include "engine/platform/IFileStorage.h"

#include <filesystem>

namespace Larkspur::Platform::Posix {

class FolderFileStorage final : public Engine::IFileStorage {
public:
    // The folder need not exist yet; writes create it.
    explicit FolderFileStorage(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }
    // The path of name below the folder; throws std::invalid_argument for a name that is not a
    // plain relative name (see IFileStorage).
    std::filesystem::path PathOf(std::string_view name) const;

    std::string Read(std::string_view name, std::size_t maxBytes) const override;
    void Replace(std::string_view name, std::string_view data) override;
    void Append(std::string_view name, std::string_view data) override;
    bool Exists(std::string_view name) const override;
    bool Remove(std::string_view name) override;
    std::string KeepUnreadableAside(std::string_view name) override;
    std::vector<std::string> List() const override;
    std::string Describe(std::string_view name) const override;

    // Deletes what writes interrupted by a crash left in the folder (Files::RemoveStaleTemporaries);
    // meant for start-up. Returns the names deleted.
    std::vector<std::string> RemoveStaleTemporaries();

private:
    std::filesystem::path root_;
};

} // namespace Larkspur::Platform::Posix
