// SyncedFolderStorage: the browser's IFileStorage, a FolderFileStorage in the page's data folder
// whose every change is stamped and reported through StorageSync, so that the page's persistent
// storage receives it. Reads pass straight through. What the folder storage promises (atomic
// replace, a file kept aside under a new name, messages naming the file) holds unchanged; a change
// that throws is still reported, since part of it (a file kept aside) may have happened.
#pragma once

#include "engine/platform/IFileStorage.h"
#include "platform/posix/FolderFileStorage.h"
#include "platform/web/StorageSync.h"

namespace Larkspur::Platform::Web {

class SyncedFolderStorage final : public Engine::IFileStorage {
public:
    // Both must outlive the storage.
    SyncedFolderStorage(Posix::FolderFileStorage& folder, StorageSync& sync) : folder_(folder), sync_(sync) {}

    std::string Read(std::string_view name, std::size_t maxBytes) const override;
    void Replace(std::string_view name, std::string_view data) override;
    void Append(std::string_view name, std::string_view data) override;
    bool Exists(std::string_view name) const override;
    bool Remove(std::string_view name) override;
    std::string KeepUnreadableAside(std::string_view name) override;
    std::vector<std::string> List() const override;
    std::string Describe(std::string_view name) const override;

private:
    Posix::FolderFileStorage& folder_;
    StorageSync& sync_;
};

} // namespace Larkspur::Platform::Web
