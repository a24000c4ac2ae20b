// A test World for game code: a fresh temporary data folder with a real preference store, fake
// boot and wall clocks, a quiet captured log, and Restart() to play a second session on the same
// folder (as the next launch of the game would).
#pragma once

#include "engine/World.h"
#include "game/GameContent.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/FakeBootClock.h"
#include "support/FakeWallClock.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Larkspur::Testing {

class GameWorld {
public:
    explicit GameWorld(bool authoringMode = false);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    Engine::World& World() { return *world_; }
    Engine::Log& Log() { return world_->GetLog(); }
    Engine::Testing::FakeBootClock& BootClock() { return bootClock_; }
    Engine::Testing::FakeWallClock& WallClock() { return wallClock_; }
    Larkspur::Platform::Posix::FilePreferenceStore& Preferences() { return *preferences_; }
    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path SavePath() const;

    // Starts the game as every front end does (StartGame) from the content folder of the tests,
    // tests/testdata/game: the game's services and the tester shortcuts, without a market.
    void BuildGame();
    // The same from another folder below tests/testdata (e.g. "player-level"), or an absolute one.
    // The content is loaded once per folder and kept across Restart().
    void BuildGame(const std::filesystem::path& contentFolder);
    // Steps whole frames of the given length.
    void Step(float seconds, int frames = 1);
    // Ends this session (the World and its services) and starts a new one on the same folder; the
    // preferences are read again from disk. Does not build the game.
    void Restart();
    // Ends the session as closing the game does: a pause (which saves), then the World goes.
    void PauseAndRestart();

private:
    void Open();

    std::filesystem::path folder_;
    Larkspur::Platform::Posix::FolderFileStorage storage_{folder_};
    bool authoringMode_;
    Engine::Testing::FakeBootClock bootClock_;
    Engine::Testing::FakeWallClock wallClock_;
    std::unique_ptr<Larkspur::Platform::Posix::FilePreferenceStore> preferences_;
    // Declared before the World, which may hold pointers into it (the localization table).
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<Engine::World> world_;
};

} // namespace Larkspur::Testing
