/*
 * Lists and reads content files, either from a folder on disk or from a map of texts. Both sources
 * hand out paths relative to their root with '/' between names, and ReadFile takes the same form
 * back. The disk source uses the error_code overloads for walking folders, so a failure comes back
 * as a result and not as an exception.
 */
#include "engine/content/ContentSource.h"

#include <fstream>
#include <sstream>

namespace Engine::Content {

bool FolderContentSource::Exists() const {
    std::error_code error;
    return std::filesystem::is_directory(folder_, error);
}

bool FolderContentSource::ListFiles(std::string_view folder, std::vector<std::string>& files,
                                    std::string& why) const {
    std::error_code error;
    const std::filesystem::path directory = folder_ / folder;
    if (!std::filesystem::is_directory(directory, error)) {
        return true;
    }
    auto it = std::filesystem::recursive_directory_iterator(
        directory, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            // generic_string writes '/' on every platform, so paths match those of
            // MemoryContentSource.
            files.push_back(it->path().lexically_relative(folder_).generic_string());
        }
    }
    // A failed increment also ends the loop, so only error tells a broken walk from a finished
    // one.
    if (error) {
        why = error.message();
        return false;
    }
    return true;
}

bool FolderContentSource::ReadFile(const std::string& path, std::string& text) const {
    std::ifstream in(folder_ / path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = std::move(buffer).str();
    // An empty file sets failbit on buffer, not on in, so it still counts as read.
    return !in.bad();
}

bool MemoryContentSource::ListFiles(std::string_view folder, std::vector<std::string>& files,
                                    std::string&) const {
    // The slash keeps "data" from matching "database/a.json".
    const std::string prefix = std::string(folder) + "/";
    // The map is sorted, so the keys sharing the prefix are adjacent and the first mismatch ends
    // the search.
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it) {
        files.push_back(it->first);
    }
    return true;
}

bool MemoryContentSource::ReadFile(const std::string& path, std::string& text) const {
    const auto it = files_.find(path);
    if (it == files_.end()) {
        return false;
    }
    text = it->second;
    return true;
}

} // namespace Engine::Content
