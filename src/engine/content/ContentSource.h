// Where ContentDatabase reads its files from. The database decides which files are its own (the
// *.json under data/, templates/, scenes/ and locale/) and in which order they load; a source only
// lists and reads them:
//   FolderContentSource  a content folder on disk (what the game, the tools and the tests load)
//   MemoryContentSource  files held as text, by path (a fuzz target, content built by a program)
// Paths are relative to the source's root with '/' between names: "data/curves/desk-cost.json".
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Content {

class IContentSource {
public:
    virtual ~IContentSource() = default;

    // The folder on disk the content is in, whose other files (sounds, sprites, fonts) are read from
    // there; empty for a source that has none.
    virtual const std::filesystem::path& Folder() const = 0;
    // Names the source in a problem about the whole of it: the folder's path.
    virtual std::string Name() const = 0;
    // False when there is no content at all where the source points (a folder that does not exist).
    virtual bool Exists() const = 0;
    // Appends every file under `folder` ("data") at any depth, in no particular order; a folder
    // that is not there adds nothing. Returns false with why set when it could not be listed whole
    // (what was listed before stays in files).
    virtual bool ListFiles(std::string_view folder, std::vector<std::string>& files,
                           std::string& why) const = 0;
    // The whole text of a listed file; false when it cannot be read.
    virtual bool ReadFile(const std::string& path, std::string& text) const = 0;
};

class FolderContentSource final : public IContentSource {
public:
    explicit FolderContentSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& Folder() const override { return folder_; }
    std::string Name() const override { return folder_.string(); }
    bool Exists() const override;
    bool ListFiles(std::string_view folder, std::vector<std::string>& files, std::string& why) const override;
    bool ReadFile(const std::string& path, std::string& text) const override;

private:
    std::filesystem::path folder_;
};

class MemoryContentSource final : public IContentSource {
public:
    MemoryContentSource() = default;
    explicit MemoryContentSource(std::map<std::string, std::string, std::less<>> files)
        : files_(std::move(files)) {}

    // Adds the file at path, or replaces its text.
    void Set(std::string path, std::string text) {
        files_.insert_or_assign(std::move(path), std::move(text));
    }
    void Clear() { files_.clear(); }
    const std::map<std::string, std::string, std::less<>>& Files() const { return files_; }

    const std::filesystem::path& Folder() const override { return folder_; }
    std::string Name() const override { return "the content in memory"; }
    bool Exists() const override { return true; }
    bool ListFiles(std::string_view folder, std::vector<std::string>& files, std::string& why) const override;
    bool ReadFile(const std::string& path, std::string& text) const override;

private:
    std::filesystem::path folder_; // none
    std::map<std::string, std::string, std::less<>> files_;
};

} // namespace Engine::Content
