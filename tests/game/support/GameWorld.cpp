/*
 * Sets up a playable World on a temporary folder with clocks that move only when told to, starts
 * the game in it and steps it. Open builds the preference store and the World and is run again for
 * a restart, while the folder, the clocks and the loaded content carry over; that is what lets a
 * test play a second session on the first one's save.
 */
#include "game/support/GameWorld.h"

#include "engine/content/ContentProblem.h"
#include "game/GameStartup.h"
#include "game/persistence/PersistenceService.h"

#include <atomic>
#include <unistd.h>

namespace Larkspur::Testing {
namespace {

std::filesystem::path MakeTempFolder() {
    static std::atomic<int> counter{0};
    // Process id plus counter keeps apart test processes running side by side and several worlds
    // in one process.
    auto folder = std::filesystem::temp_directory_path() /
                  ("larkspur-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

GameWorld::GameWorld(bool authoringMode) : folder_(MakeTempFolder()), authoringMode_(authoringMode) {
    bootClock_.milliseconds = 5'000'000;
    wallClock_.now = *Engine::DateTime::ParseIso8601("2026-06-01T10:00:00Z");
    Open();
}

GameWorld::~GameWorld() {
    world_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void GameWorld::Open() {
    preferences_ =
        std::make_unique<Larkspur::Platform::Posix::FilePreferenceStore>(folder_ / "preferences.json");
    Engine::Platform platform;
    platform.bootClock = &bootClock_;
    platform.wallClock = &wallClock_;
    platform.preferences = preferences_.get();
    platform.storage = &storage_;
    platform.authoringMode = authoringMode_;
    world_ = std::make_unique<Engine::World>(platform);
    world_->GetLog().SetEcho(false);
}

std::filesystem::path GameWorld::SavePath() const {
    return folder_ / Persistence::PersistenceService::SaveFileName();
}

void GameWorld::BuildGame() {
    BuildGame("game");
}

void GameWorld::BuildGame(const std::filesystem::path& contentFolder) {
    // Joining an absolute path discards the left side, which is how such a folder gets through.
    const std::filesystem::path folder = std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / contentFolder;
    if (!content_ || content_->Folder() != folder) {
        content_ = std::make_unique<GameContent>();
        content_->Load(folder);
    }
    const GameStartResult start = StartGame(*world_, *content_);
    if (!start.Started()) {
        throw std::runtime_error("the test game in " + folder.string() + " did not start:\n" +
                                 Engine::Content::FormatProblems(start.problems));
    }
}

void GameWorld::Step(float seconds, int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->Step(seconds);
        // The clocks move after the step, so code within a frame reads the time at which that
        // frame began.
        bootClock_.Advance(seconds);
        wallClock_.Advance(seconds);
    }
}

void GameWorld::Restart() {
    world_.reset();
    Open();
}

void GameWorld::PauseAndRestart() {
    world_->PostApplicationPause(true);
    // Posting only queues the pause; it has to be delivered, and the save made, before the World
    // is dropped.
    world_->DeliverPlatformEvents();
    Restart();
}

} // namespace Larkspur::Testing
