#include "game/GameContent.h"

#include "engine/audio/AudioClip.h"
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
    // The sound files are read with the rest, so that a missing one stops the game like any content.
    for (auto& problem : Engine::LoadAudioClipFiles(*database_)) {
        problems_.push_back(std::move(problem));
    }
    return problems_;
}

} // namespace Larkspur
