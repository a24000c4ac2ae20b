// The game's authored content as the executable uses it: the type table and the loaded database,
// kept together because the database reads through the table for as long as it lives.
#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Larkspur::App {

class GameContent {
public:
    static constexpr const char* SceneFile = "scenes/market.json";

    // The content folder: the one given, else LARKSPUR_CONTENT_DIR, else the folder of this build.
    static std::filesystem::path ResolveFolder(const std::optional<std::filesystem::path>& folder);

    GameContent();
    // Every problem of the folder; empty when the game may start.
    std::vector<Engine::Content::ContentProblem> Load(const std::filesystem::path& folder);

    const Engine::Content::TypeRegistry& Registry() const { return registry_; }
    const Engine::Content::ContentDatabase& Database() const { return *database_; }

private:
    Engine::Content::TypeRegistry registry_;
    std::unique_ptr<Engine::Content::ContentDatabase> database_;
};

} // namespace Larkspur::App
