// ContentDatabase: everything authored in one content folder, loaded at start:
//   data/       data assets: one per file {"type": "UpgradeData", "id": "UpgradeData_<guid>", ...fields},
//               or a list {"assets": [{...}, {...}]}
//   templates/  template files (ContentTemplate)
//   scenes/     scene files (built into a World by LoadScene)
//   locale/     localization tables, <language>.json
// Every *.json under these folders loads (comments allowed); other files (sounds, sprites) are not
// the database's. What a file is comes from its "type" member ("Scene", "Template", an asset type)
// or its "assets" list; the folders are the convention. The folder is read through an
// IContentSource (ContentSource.h): on disk, or held in memory.
//
// Assets are named by their path relative to the folder ("data/curves/desk-cost.json"); an asset in
// a list file by the path and its id ("data/products.json#ProductData_<guid>"), or by its index when
// its type has no id ("data/curves.json#2"). Ids: see TypeInfo.h; an id-bearing asset is also found
// by its id alone, and two assets with one id are a problem.
//
// Load, in order: parse every file; create every asset; read every asset's fields (so references
// across files resolve whatever the file order); call OnAfterLoad on every asset, in load order;
// compile the templates and scenes; and check them by building each once, inactive, in a private
// World (components are created but no hook runs), so that a bad field or dangling object reference
// deep in a scene is reported now and not when the game reaches it. Load returns every problem
// found, never throws for bad content, and the game does not start unless the list is empty.
//
// The database owns the assets and templates; others hold them by std::shared_ptr. Templates and
// scenes are built only while the database (and its registry) live.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/ContentSource.h"
#include "engine/content/JsonText.h"
#include "engine/content/LocalizationTable.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Content {

class ContentTemplate;
class HierarchyDocument;
class TypeInfo;
class TypeRegistry;

class ContentDatabase {
public:
    explicit ContentDatabase(const TypeRegistry& registry);
    ~ContentDatabase();
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    // Replaces whatever was loaded before. Returns (and keeps, see Problems) every problem found.
    // The folder on disk is a FolderContentSource; the source is read only during the call.
    std::vector<ContentProblem> Load(const std::filesystem::path& folder);
    std::vector<ContentProblem> Load(const IContentSource& source);
    const std::vector<ContentProblem>& Problems() const { return problems_; }
    // The source's folder on disk (where sounds and sprites are read from); empty for content
    // loaded from memory.
    const std::filesystem::path& Folder() const { return folder_; }
    const TypeRegistry& Registry() const { return registry_; }

    // By reference, as content names assets: "data/x.json" or "data/x.json#<id or index>". When
    // there is none and whyNot is given, it is set to a message saying why.
    std::shared_ptr<Asset> Find(std::string_view reference, std::string* whyNot = nullptr) const;
    template <class T> std::shared_ptr<T> Find(std::string_view reference) const {
        return std::dynamic_pointer_cast<T>(Find(reference, nullptr));
    }
    std::shared_ptr<Asset> FindById(std::string_view id) const;
    template <class T> std::shared_ptr<T> FindById(std::string_view id) const {
        return std::dynamic_pointer_cast<T>(FindById(id));
    }
    // Every asset that is a T (a base or interface type works), in load order.
    template <class T> std::vector<std::shared_ptr<T>> FindAll() const {
        std::vector<std::shared_ptr<T>> found;
        for (const std::shared_ptr<Asset>& asset : assets_) {
            if (auto typed = std::dynamic_pointer_cast<T>(asset)) {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }
    // Data assets and templates, in load order (files sorted by path, list entries in list order).
    const std::vector<std::shared_ptr<Asset>>& Assets() const { return assets_; }

    std::shared_ptr<ContentTemplate> FindTemplate(std::string_view path) const;
    const HierarchyDocument* FindScene(std::string_view path) const;
    std::vector<std::string> ScenePaths() const;
    const LocalizationTable* FindLocalization(std::string_view language) const;
    std::vector<std::string> Languages() const;

private:
    enum class FileKind { Broken, Asset, AssetList, Template, Scene, Localization };
    enum class CompileState { Waiting, Compiling, Compiled };
    struct TemplateEntry {
        std::shared_ptr<ContentTemplate> asset;
        Json json;
        CompileState state = CompileState::Waiting;
    };
    struct PendingAsset {
        std::shared_ptr<Asset> asset;
        const TypeInfo* type;
        Json json;
        std::string file;
        std::string objectPath;
    };

    void Clear();
    std::vector<std::string> ListFiles(const IContentSource& source,
                                       std::vector<ContentProblem>& problems) const;
    void LoadFile(const IContentSource& source, const std::string& file, std::vector<PendingAsset>& pending,
                  std::vector<Json>& scenes, std::vector<std::string>& scenePaths,
                  std::vector<ContentProblem>& problems);
    void AddAsset(const std::string& file, const std::string& reference, const std::string& objectPath,
                  Json json, std::vector<PendingAsset>& pending, std::vector<ContentProblem>& problems);
    void ReadAssets(std::vector<PendingAsset>& pending, std::vector<ContentProblem>& problems);
    const ContentTemplate* ResolveTemplate(std::string_view path, std::string& why,
                                           std::vector<ContentProblem>& problems);
    void CompileTemplate(TemplateEntry& entry, const std::string& path,
                         std::vector<ContentProblem>& problems);
    void CheckHierarchies(std::vector<ContentProblem>& problems) const;

    const TypeRegistry& registry_;
    std::filesystem::path folder_;
    std::vector<ContentProblem> problems_;
    std::map<std::string, FileKind, std::less<>> files_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> byReference_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> byId_;
    std::vector<std::shared_ptr<Asset>> assets_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::vector<std::string> compiling_; // the template chain being compiled, to name a cycle
    std::map<std::string, std::unique_ptr<HierarchyDocument>, std::less<>> scenes_;
    std::map<std::string, LocalizationTable, std::less<>> localizations_;
};

} // namespace Engine::Content
