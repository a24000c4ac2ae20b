/*
 * Checks a content folder and makes ids for new data assets, both by way of the type table in a
 * GameContent built for the call. Results go to out and complaints to err, so the output can be
 * piped on. The exit code is 0 for success, 1 for problems in the content and 2 for a type name
 * that cannot be used.
 */
#include "app/ContentTools.h"

#include "engine/content/ContentValidation.h"
#include "game/GameContent.h"

#include <ostream>

namespace Larkspur::App {

int ValidateContent(const std::optional<std::filesystem::path>& folder, std::ostream& out,
                    std::ostream& err) {
    GameContent content;
    const std::filesystem::path path = GameContent::ResolveFolder(folder);
    auto problems = Engine::Content::ValidateContentFolder(path, content.Registry());
    if (problems.empty()) {
        // Loading is tried only on a folder that passed the first check, so its problems never
        // appear mixed with those.
        problems = content.Load(path); // the sound files the content names
    }
    err << Engine::Content::FormatProblems(problems);
    if (!problems.empty()) {
        err << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << path.string()
            << "\n";
        return 1;
    }
    out << "The content in " << path.string() << " is valid.\n";
    return 0;
}

int NewContentId(const std::string& typeName, std::ostream& out, std::ostream& err) {
    GameContent content;
    const Engine::Content::TypeInfo* type = content.Registry().Find(typeName);
    // The null test must come first, as the other two read through the pointer.
    if (!type || type->Kind() != Engine::Content::TypeKind::Asset || !type->IdField()) {
        // Gathers names for the spelling hint; types that cannot be created are left out of it.
        std::vector<std::string> known;
        for (const auto& candidate : content.Registry().Types()) {
            if (candidate->Kind() == Engine::Content::TypeKind::Asset && candidate->IdField() &&
                candidate->CanCreate()) {
                known.push_back(candidate->Name());
            }
        }
        err << "larkspur: \"" << typeName << "\" is not a data asset type with ids"
            << Engine::Content::DidYouMean(typeName, known) << "\n";
        return 2;
    }
    out << Engine::NewAssetId(type->Name()) << "\n";
    return 0;
}

} // namespace Larkspur::App
