// The game's authored content: the type table and the loaded database, kept together because the
// database reads through the table for as long as it lives. Every front end (the executable, tests
// that play a whole game, benchmarks) loads it this way and hands it to StartGame.
#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Larkspur {

class GameContent {
public:
    static constexpr const char* SceneFile = "scenes/market.json";
    static constexpr const char* Language = "en";

    // The content folder: the one given, else LARKSPUR_CONTENT_DIR, else the folder of this build.
    static std::filesystem::path ResolveFolder(const std::optional<std::filesystem::path>& folder);

    GameContent();
    // Every problem of the folder; empty when the game may start. The problems are also kept.
    std::vector<Engine::Content::ContentProblem> Load(const std::filesystem::path& folder);

    const Engine::Content::TypeRegistry& Registry() const { return registry_; }
    const Engine::Content::ContentDatabase& Database() const { return *database_; }
    // The folder of the last Load, and what was wrong with it.
    const std::filesystem::path& Folder() const { return folder_; }
    const std::vector<Engine::Content::ContentProblem>& Problems() const { return problems_; }

private:
    Engine::Content::TypeRegistry registry_;
    std::unique_ptr<Engine::Content::ContentDatabase> database_;
    std::filesystem::path folder_;
    std::vector<Engine::Content::ContentProblem> problems_;
};

} // namespace Larkspur
