/*
 * Turns a content source into lookup tables in stages, each relying on the one before. Files are
 * first parsed and sorted by kind, with assets and templates registered but still unread; then
 * asset fields are filled, templates and scenes compiled, and the hierarchies built once as a
 * trial. The stages share one problem list and carry on after a bad entry, so a single load
 * reports as much as it can. The find methods afterwards only read the tables, and files_
 * remembers what each file turned out to be so that a failed lookup can be explained.
 */
#include "engine/content/ContentDatabase.h"

#include "engine/World.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/HierarchyBuilder.h"
#include "engine/content/HierarchyDocument.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Engine::Content {
namespace {

// LoadFile recognises localization files by the prefix "locale/", so a change to that name has to
// be made there too.
constexpr std::string_view contentFolders[] = {"data", "templates", "scenes", "locale"};

// Keeps the first of each set of equal problems and the order of the rest. Problems are equal only
// when file, object path, field and message all match.
std::vector<ContentProblem> WithoutDuplicates(std::vector<ContentProblem> problems) {
    // A template's problems are met again in every scene that uses it; report each once.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
    std::vector<ContentProblem> unique;
    for (ContentProblem& problem : problems) {
        if (seen.emplace(problem.file, problem.objectPath, problem.field, problem.message).second) {
            unique.push_back(std::move(problem));
        }
    }
    return unique;
}

} // namespace

ContentDatabase::ContentDatabase(const TypeRegistry& registry) : registry_(registry) {}

// Goes through Clear instead of leaving the members to destroy themselves, because templates still
// held elsewhere have to be detached.
ContentDatabase::~ContentDatabase() {
    Clear();
}

// Empties every table but leaves folder_, which Load sets right afterwards. Detaching comes first,
// while templates_ still lists the templates.
void ContentDatabase::Clear() {
    // Templates held elsewhere outlive this load; they must not build from it any more.
    for (auto& [path, entry] : templates_) {
        entry.asset->Detach();
    }
    problems_.clear();
    files_.clear();
    byReference_.clear();
    byId_.clear();
    assets_.clear();
    templates_.clear();
    compiling_.clear();
    scenes_.clear();
    localizations_.clear();
}

std::vector<ContentProblem> ContentDatabase::Load(const std::filesystem::path& folder) {
    return Load(FolderContentSource(folder));
}

// Clearing first ends the life of the scenes and localization tables of the previous load, so raw
// pointers from FindScene and FindLocalization must not be kept across this call. Assets held by
// shared_ptr survive it.
std::vector<ContentProblem> ContentDatabase::Load(const IContentSource& source) {
    Clear();
    folder_ = source.Folder();
    std::vector<ContentProblem> problems = registry_.Check();
    try {
        std::vector<PendingAsset> pending;
        // scenes and scenePaths run in parallel: entry i of one belongs to entry i of the other.
        std::vector<Json> scenes;
        std::vector<std::string> scenePaths;
        for (const std::string& file : ListFiles(source, problems)) {
            LoadFile(source, file, pending, scenes, scenePaths, problems);
        }
        ReadAssets(pending, problems);
        // assets_ holds the templates as well, so they get this call too, before they are
        // compiled. An asset whose fields had problems is not left out.
        for (const std::shared_ptr<Asset>& asset : assets_) {
            asset->OnAfterLoad();
        }
        for (auto& [path, entry] : templates_) {
            // An earlier round may have compiled this one already: if "templates/a.json" uses
            // "templates/b.json", b is compiled in the middle of a, and the loop then passes over
            // it.
            if (entry.state == CompileState::Waiting) {
                CompileTemplate(entry, path, problems);
            }
        }
        const HierarchyDocument::TemplateResolver resolve = [this, &problems](std::string_view path,
                                                                              std::string& why) {
            return ResolveTemplate(path, why, problems);
        };
        // Every template has been compiled by now, so resolving one from a scene is only a lookup.
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            scenes_.emplace(scenePaths[i],
                            HierarchyDocument::Compile(DocumentKind::Scene, scenePaths[i],
                                                       std::move(scenes[i]), registry_, resolve, problems));
        }
        CheckHierarchies(problems);
    } catch (const std::exception& error) {
        // Bad content is reported, not thrown; this is the last guard for what slipped through.
        problems.push_back({"", "", "", std::string("the content loader stopped: ") + error.what()});
    }
    // Reached after an exception as well. The tables then keep what was loaded up to that point,
    // and the later stages have not run.
    problems_ = WithoutDuplicates(std::move(problems));
    return problems_;
}

// A source that does not exist gives one problem and an empty list, and the later stages then find
// nothing to do. A folder that cannot be listed is reported without stopping the others.
std::vector<std::string> ContentDatabase::ListFiles(const IContentSource& source,
                                                    std::vector<ContentProblem>& problems) const {
    std::vector<std::string> files;
    if (!source.Exists()) {
        problems.push_back({source.Name(), "", "", "the content folder does not exist"});
        return files;
    }
    for (std::string_view sub : contentFolders) {
        std::vector<std::string> listed;
        if (std::string why; !source.ListFiles(sub, listed, why)) {
            problems.push_back({std::string(sub), "", "", "the folder cannot be listed: " + why});
        }
        for (std::string& file : listed) {
            if (std::filesystem::path(file).extension() == ".json") {
                files.push_back(std::move(file));
            }
        }
    }
    // Sorting the four folders together makes the load order independent of how the source lists
    // its files. That order decides the order of assets_ and which of two assets with the same id
    // keeps it.
    std::sort(files.begin(), files.end());
    return files;
}

// Finds out what one file is and hands its JSON on to the later stages. Only localization tables
// are read completely here; everything else may refer to files that have not been seen yet.
void ContentDatabase::LoadFile(const IContentSource& source, const std::string& file,
                               std::vector<PendingAsset>& pending, std::vector<Json>& scenes,
                               std::vector<std::string>& scenePaths, std::vector<ContentProblem>& problems) {
    // Broken is the starting assumption: each early return below leaves it in place until the kind
    // is known, and Find then answers that the file did not load.
    files_[file] = FileKind::Broken;
    std::string text;
    if (!source.ReadFile(file, text)) {
        problems.push_back({file, "", "", "the file cannot be read"});
        return;
    }
    Json json;
    std::string parseError;
    if (!ParseJsonText(text, json, parseError)) {
        problems.push_back({file, "", "", parseError});
        return;
    }
    // Tested before the object and type checks, so a table needs no "type" member. The language is
    // the file name without its extension: "locale/en.json" gives "en".
    if (file.starts_with("locale/")) {
        LocalizationTable table(std::filesystem::path(file).stem().string());
        table.Read(json, file, problems);
        localizations_.insert_or_assign(table.Language(), std::move(table));
        files_[file] = FileKind::Localization;
        return;
    }
    if (!json.is_object()) {
        problems.push_back({file, "", "", "expected an object, got " + JsonKindName(json)});
        return;
    }
    const auto type = json.find("type");
    if (type == json.end()) {
        const auto list = json.find("assets");
        if (list == json.end()) {
            problems.push_back(
                {file, "", "type", "missing required member (or \"assets\" for a list of assets)"});
            return;
        }
        // Stray members are reported, but the list itself still loads.
        for (const auto& [key, value] : json.items()) {
            if (key != "assets") {
                problems.push_back(
                    {file, "", key, "unknown member of a list of assets (it has only \"assets\")"});
            }
        }
        if (!list->is_array()) {
            problems.push_back({file, "", "assets", "expected a list of assets, got " + JsonKindName(*list)});
            return;
        }
        // Set before the entries are added, so that a bad entry does not make the whole file count
        // as broken.
        files_[file] = FileKind::AssetList;
        for (std::size_t i = 0; i < list->size(); ++i) {
            Json& entry = (*list)[i];
            // For an entry that is not an object, id is only a placeholder; named tests is_object
            // first and never dereferences it.
            const auto id = entry.is_object() ? entry.find("id") : entry.end();
            const bool named = entry.is_object() && id != entry.end() && id->is_string() &&
                               !id->get_ref<const std::string&>().empty();
            // An entry without a usable id goes by its index. Entry 2 of "data/curves.json"
            // becomes "data/curves.json#2" and is shown in problems as "assets[2]"; with the id
            // "X" it would be "data/curves.json#X" and "X".
            const std::string key = named ? id->get<std::string>() : std::to_string(i);
            const std::string objectPath = named ? key : "assets[" + std::to_string(i) + "]";
            AddAsset(file, file + "#" + key, objectPath, std::move(entry), pending, problems);
        }
        return;
    }
    if (!type->is_string()) {
        problems.push_back({file, "", "type", "expected a type name, got " + JsonKindName(*type)});
        return;
    }
    // This refers into json, so it must not be read after json has been moved; the branches below
    // return right after their move.
    const std::string& typeName = type->get_ref<const std::string&>();
    if (typeName == "Scene") {
        files_[file] = FileKind::Scene;
        scenePaths.push_back(file);
        scenes.push_back(std::move(json));
        return;
    }
    if (typeName == "Template") {
        files_[file] = FileKind::Template;
        // Registered now, so that asset fields can refer to it, but compiled only after all files
        // are read, since it may use a template that sorts later. The entry keeps the JSON until
        // then.
        auto asset = std::make_shared<ContentTemplate>(*this);
        asset->SetAssetPath(file);
        byReference_.emplace(file, asset);
        assets_.push_back(asset);
        templates_.emplace(file, TemplateEntry{std::move(asset), std::move(json)});
        return;
    }
    files_[file] = FileKind::Asset;
    AddAsset(file, file, "", std::move(json), pending, problems);
}

// Creates and registers one asset and queues its JSON for ReadAssets, without reading any fields.
// reference is the key for lookups, while objectPath only locates the entry in problems. A
// rejected entry leaves no trace in the tables.
void ContentDatabase::AddAsset(const std::string& file, const std::string& reference,
                               const std::string& objectPath, Json json, std::vector<PendingAsset>& pending,
                               std::vector<ContentProblem>& problems) {
    if (!json.is_object()) {
        problems.push_back({file, objectPath, "", "expected an asset object, got " + JsonKindName(json)});
        return;
    }
    const auto type = json.find("type");
    if (type == json.end() || !type->is_string()) {
        problems.push_back({file, objectPath, "type",
                            type == json.end() ? "missing required member" : "expected a type name"});
        return;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = registry_.Find(typeName);
    std::string why;
    // The order of these tests matters: info is used only after the null test. Scene and Template
    // get here only from a list, because LoadFile handles files of those types itself.
    if (typeName == "Scene" || typeName == "Template") {
        why = "a " + typeName + " is a file of its own, not an entry of a list";
    } else if (!info) {
        std::vector<std::string> known;
        // Suggestions are limited to types that would be accepted here.
        for (const auto& candidate : registry_.Types()) {
            if (candidate->Kind() == TypeKind::Asset && candidate->CanCreate()) {
                known.push_back(candidate->Name());
            }
        }
        why = "unknown type '" + typeName + "'" + DidYouMean(typeName, known);
    } else if (info->Kind() != TypeKind::Asset) {
        why = "'" + typeName + "' is not a data asset type";
    } else if (!info->CanCreate()) {
        why = "the type '" + typeName + "' is abstract; name one of its concrete types";
    }
    if (!why.empty()) {
        problems.push_back({file, objectPath, "type", why});
        return;
    }
    std::shared_ptr<Asset> asset = info->NewAsset();
    asset->SetAssetPath(reference);
    // An id can also collide with an index: if entry 0 has the id "1" and entry 1 has none, both
    // are keyed "1". The first keeps the reference, and the second is dropped before it reaches
    // assets_ or pending.
    if (!byReference_.emplace(reference, asset).second) {
        problems.push_back({file, objectPath, "id", "two assets of this file are named '" + reference + "'"});
        return;
    }
    assets_.push_back(asset);
    pending.push_back({std::move(asset), info, std::move(json), file, objectPath});
}

// Runs when every asset already exists, so a reference may lead to an asset whose own fields are
// still unread. Code that reads fields should therefore not rely on the contents of the asset it
// refers to.
void ContentDatabase::ReadAssets(std::vector<PendingAsset>& pending, std::vector<ContentProblem>& problems) {
    ReadContext context(registry_, this, problems);
    for (PendingAsset& entry : pending) {
        context.SetLocation(entry.file, entry.objectPath);
        // The pointer is untyped from here on, so it has to come from this entry's own type, whose
        // field accessors are then applied to it.
        void* target = entry.type->Cast(*entry.asset);
        context.ReadFields(entry.json, target, *entry.type, {"type"});
        const FieldInfo* idField = entry.type->IdField();
        if (!idField) {
            continue;
        }
        // The cast relies on an id field being a std::string. Types without an id field and assets
        // with an empty id are simply not entered in byId_.
        const std::string& id = *static_cast<const std::string*>(idField->access(target));
        if (id.empty()) {
            continue;
        }
        // The first asset to use an id keeps it. The later one is reported but can still be found
        // by its reference.
        const auto [it, added] = byId_.emplace(id, entry.asset);
        if (!added) {
            problems.push_back({entry.file, entry.objectPath, "id",
                                "duplicate id '" + id + "', also used by '" + it->second->AssetPath() + "'"});
        }
    }
}

// Returns a compiled, usable template, compiling it first if needed, or null with the reason in
// why. It calls CompileTemplate, which can come back here for nested templates. The pointer
// belongs to the entry in templates_.
const ContentTemplate* ContentDatabase::ResolveTemplate(std::string_view path, std::string& why,
                                                        std::vector<ContentProblem>& problems) {
    const auto it = templates_.find(path);
    if (it == templates_.end()) {
        const auto file = files_.find(path);
        why = file == files_.end() ? "no template at '" + std::string(path) + "'"
                                   : "'" + std::string(path) + "' is not a template";
        return nullptr;
    }
    TemplateEntry& entry = it->second;
    // Meeting a template that is still being compiled means that it uses itself, directly or
    // through others. With compiling_ holding x, a, b and path a, the search starts at a and the
    // message reads "template cycle: 'a' uses 'b' uses 'a'"; x leads to the cycle but is not part
    // of it.
    if (entry.state == CompileState::Compiling) {
        why = "template cycle: ";
        const auto first = std::find(compiling_.begin(), compiling_.end(), path);
        for (auto at = first; at != compiling_.end(); ++at) {
            why += "'" + *at + "' uses ";
        }
        why += "'" + std::string(path) + "'";
        return nullptr;
    }
    if (entry.state == CompileState::Waiting) {
        CompileTemplate(entry, it->first, problems);
    }
    // Compiling always sets a document, even for a template with errors, so usability is a
    // separate question.
    if (!entry.asset->Document()->IsUsableTemplate()) {
        why = "the template '" + std::string(path) + "' did not load";
        return nullptr;
    }
    return entry.asset.get();
}

// The state and the chain are set before Compile, because Compile calls the resolver and the cycle
// test there depends on both.
void ContentDatabase::CompileTemplate(TemplateEntry& entry, const std::string& path,
                                      std::vector<ContentProblem>& problems) {
    entry.state = CompileState::Compiling;
    compiling_.push_back(path);
    const HierarchyDocument::TemplateResolver resolve = [this, &problems](std::string_view other,
                                                                          std::string& why) {
        return ResolveTemplate(other, why, problems);
    };
    entry.asset->SetDocument(HierarchyDocument::Compile(DocumentKind::Template, path, std::move(entry.json),
                                                        registry_, resolve, problems));
    entry.json = Json();
    // Nested compilations have removed their own entries by now, so the last one is path again.
    compiling_.pop_back();
    entry.state = CompileState::Compiled;
}

void ContentDatabase::CheckHierarchies(std::vector<ContentProblem>& problems) const {
    // A private World, not playing: components are created and filled, never activated.
    Platform platform;
    platform.playing = false;
    // Locals are destroyed in reverse order, so the builder goes before the world it builds into,
    // and the world before its platform.
    World world(platform);
    world.GetLog().SetEcho(false);
    HierarchyBuilder builder(world, *this, problems);
    for (const auto& [path, entry] : templates_) {
        // A template that is not usable has had its problems reported while compiling, and there
        // is nothing to build from it.
        if (entry.asset->Document()->IsUsableTemplate()) {
            builder.Build(*entry.asset->Document(), nullptr);
        }
    }
    for (const auto& [path, scene] : scenes_) {
        builder.Build(*scene, nullptr);
    }
    // One call after all the builds. The objects disappear with the world on return, and only the
    // problems found remain.
    builder.ApplyFields();
}

// whyNot is written only when nothing is found. The typed overload passes null and so skips the
// work of composing a message.
std::shared_ptr<Asset> ContentDatabase::Find(std::string_view reference, std::string* whyNot) const {
    if (const auto it = byReference_.find(reference); it != byReference_.end()) {
        return it->second;
    }
    if (!whyNot) {
        return nullptr;
    }
    const std::size_t hash = reference.find('#');
    // For "data/products.json#7", hash is 18 and file becomes "data/products.json". Without a '#',
    // hash is npos and substr takes the whole reference.
    const std::string file(reference.substr(0, hash));
    const std::string quoted = "'" + std::string(reference) + "'";
    const auto found = files_.find(file);
    if (found == files_.end()) {
        std::vector<std::string> known;
        // Suggestions come from files of every kind, including broken ones, so a mistyped path can
        // still be matched to a file that failed to load.
        for (const auto& [path, kind] : files_) {
            known.push_back(path);
        }
        *whyNot = "no asset at " + quoted + DidYouMean(file, known);
        return nullptr;
    }
    switch (found->second) {
    case FileKind::Broken:
        *whyNot = "'" + file + "' did not load";
        break;
    case FileKind::AssetList:
        *whyNot = hash == std::string_view::npos
                      ? "'" + file + "' holds a list of assets; name one as '" + file + "#<id>'"
                      : "no asset '" + std::string(reference.substr(hash + 1)) + "' in '" + file + "'";
        break;
    case FileKind::Asset:
    case FileKind::Template:
        *whyNot = "'" + file + "' holds a single asset; name it without '#'";
        break;
    case FileKind::Scene:
        *whyNot = "'" + file + "' is a scene, not an asset";
        break;
    case FileKind::Localization:
        *whyNot = "'" + file + "' is a localization table, not an asset";
        break;
    }
    return nullptr;
}

// Null when no asset has the id. Templates are not found this way, as only ReadAssets fills byId_.
std::shared_ptr<Asset> ContentDatabase::FindById(std::string_view id) const {
    const auto it = byId_.find(id);
    return it != byId_.end() ? it->second : nullptr;
}

// Does not ask whether the template is usable, so one that failed to compile is returned too.
std::shared_ptr<ContentTemplate> ContentDatabase::FindTemplate(std::string_view path) const {
    const auto it = templates_.find(path);
    return it != templates_.end() ? it->second.asset : nullptr;
}

// The database owns the document; the pointer holds until the next Load or the end of the
// database.
const HierarchyDocument* ContentDatabase::FindScene(std::string_view path) const {
    const auto it = scenes_.find(path);
    return it != scenes_.end() ? it->second.get() : nullptr;
}

// The paths come out sorted, since that is the order of the map.
std::vector<std::string> ContentDatabase::ScenePaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, scene] : scenes_) {
        paths.push_back(path);
    }
    return paths;
}

// The name must match exactly: asking for "en-GB" does not fall back to "en". The pointer lives as
// long as one from FindScene.
const LocalizationTable* ContentDatabase::FindLocalization(std::string_view language) const {
    const auto it = localizations_.find(language);
    return it != localizations_.end() ? &it->second : nullptr;
}

std::vector<std::string> ContentDatabase::Languages() const {
    std::vector<std::string> languages;
    for (const auto& [language, table] : localizations_) {
        languages.push_back(language);
    }
    return languages;
}

} // namespace Engine::Content
