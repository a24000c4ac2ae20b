/*
 * Turns loaded content into plain text lines, so that two loads can be compared as lists of
 * strings. ReadIntoMemory copies a folder into a memory source; DescribeLoad walks a loaded
 * database and passes the root objects of templates and scenes to DescribeObjects, which appends
 * to the same list. Nothing is sorted here, so a difference in order shows as well.
 */
#include "support/ContentSnapshot.h"

#include "engine/content/ContentTemplate.h"
#include "engine/content/HierarchyDocument.h"
#include "engine/content/TypeInfo.h"

#include <fstream>
#include <iterator>

namespace Engine::Testing {

Content::MemoryContentSource ReadIntoMemory(const std::filesystem::path& folder) {
    Content::MemoryContentSource source;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The key is relative to folder with forward slashes on every platform:
            // folder/data/a.json is stored as data/a.json.
            source.Set(entry.path().lexically_relative(folder).generic_string(),
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    return source;
}

namespace {

// Goes depth first: an object's line comes before those of its children, which get the same
// indent.
void DescribeObjects(const std::vector<Content::ObjectPlan>& objects, std::vector<std::string>& lines) {
    for (const Content::ObjectPlan& object : objects) {
        std::string line = "  object " + object.path;
        if (object.source) {
            line += " from " + object.source->AssetPath();
        }
        for (const Content::ComponentPlan& component : object.components) {
            // Values are written only when present, so a component without them shows as its bare
            // type name.
            line += " " + component.type->Name() + (component.values ? component.values->dump() : "");
        }
        for (const Content::OverridePlan& change : object.overrides) {
            line += " override " + change.key + (change.values ? change.values->dump() : "");
        }
        lines.push_back(std::move(line));
        DescribeObjects(object.children, lines);
    }
}

} // namespace

std::vector<std::string> DescribeLoad(const Content::ContentDatabase& content) {
    std::vector<std::string> lines;
    for (const auto& asset : content.Assets()) {
        std::string line = "asset " + asset->AssetPath() + " " + std::string(asset->TypeName());
        lines.push_back(std::move(line));
        // An asset without a template, or whose template has no document, adds only its own line.
        if (const auto found = content.FindTemplate(asset->AssetPath()); found && found->Document()) {
            DescribeObjects(found->Document()->Roots(), lines);
        }
    }
    for (const std::string& scene : content.ScenePaths()) {
        lines.push_back("scene " + scene);
        DescribeObjects(content.FindScene(scene)->Roots(), lines);
    }
    for (const std::string& language : content.Languages()) {
        lines.push_back("language " + language + " " +
                        std::to_string(content.FindLocalization(language)->Size()));
    }
    for (const Content::ContentProblem& problem : content.Problems()) {
        lines.push_back("problem " + Content::FormatProblem(problem));
    }
    return lines;
}

} // namespace Engine::Testing
