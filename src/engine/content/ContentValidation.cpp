/*
 * Checks a content folder by loading it into a temporary database, which is discarded once its
 * problems are returned.
 */
#include "engine/content/ContentValidation.h"

#include "engine/content/ContentDatabase.h"

namespace Engine::Content {

std::vector<ContentProblem> ValidateContentFolder(const std::filesystem::path& folder,
                                                  const TypeRegistry& registry) {
    ContentDatabase content(registry);
    return content.Load(folder);
}

} // namespace Engine::Content
