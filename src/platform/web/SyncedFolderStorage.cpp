#include "platform/web/SyncedFolderStorage.h"

namespace Larkspur::Platform::Web {
namespace {

// Runs change, then reports the file it wrote (or tried to), whether it returned or threw.
template <typename Change>
void WriteReported(StorageSync& sync, const std::filesystem::path& path, const Change& change) {
    try {
        change();
    } catch (...) {
        sync.Written(path);
        throw;
    }
    sync.Written(path);
}

} // namespace

std::string SyncedFolderStorage::Read(std::string_view name, std::size_t maxBytes) const {
    return folder_.Read(name, maxBytes);
}

void SyncedFolderStorage::Replace(std::string_view name, std::string_view data) {
    WriteReported(sync_, folder_.PathOf(name), [&] { folder_.Replace(name, data); });
}

void SyncedFolderStorage::Append(std::string_view name, std::string_view data) {
    WriteReported(sync_, folder_.PathOf(name), [&] { folder_.Append(name, data); });
}

bool SyncedFolderStorage::Exists(std::string_view name) const {
    return folder_.Exists(name);
}

bool SyncedFolderStorage::Remove(std::string_view name) {
    const bool removed = folder_.Remove(name);
    if (removed) {
        sync_.Changed();
    }
    return removed;
}

std::string SyncedFolderStorage::KeepUnreadableAside(std::string_view name) {
    // The file keeps its time under the new name, which the database has never held.
    try {
        std::string aside = folder_.KeepUnreadableAside(name);
        sync_.Changed();
        return aside;
    } catch (...) {
        sync_.Changed();
        throw;
    }
}

std::vector<std::string> SyncedFolderStorage::List() const {
    return folder_.List();
}

std::string SyncedFolderStorage::Describe(std::string_view name) const {
    return folder_.Describe(name);
}

} // namespace Larkspur::Platform::Web
