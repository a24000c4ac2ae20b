#include "game/GameContent.h"

#include "game/GameContentTypes.h"

#include <cstdlib>

namespace Larkspur {

std::filesystem::path GameContent::ResolveFolder(const std::optional<std::filesystem::path>& folder) {
    if (folder && !folder->empty()) {
        return *folder;
    }
    if (const char* fromEnvironment = std::getenv("LARKSPUR_CONTENT_DIR");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    return LARKSPUR_CONTENT_DIR;
}

GameContent::GameContent() {
    RegisterGameContentTypes(registry_);
    database_ = std::make_unique<Engine::Content::ContentDatabase>(registry_);
}

std::vector<Engine::Content::ContentProblem> GameContent::Load(const std::filesystem::path& folder) {
    folder_ = folder;
    problems_ = database_->Load(folder);
    return problems_;
}

} // namespace Larkspur
