// The shipped game as a benchmark plays it: the real content started through StartGame in a World
// of its own, on a fresh temporary data folder with fake clocks and a quiet log.
#pragma once

#include "engine/World.h"
#include "game/GameContent.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/FakeBootClock.h"
#include "support/FakeWallClock.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Larkspur::Bench {

class ShippedGame {
public:
    // name tells the temporary folders of several benchmarks apart; contentFolder, when given,
    // replaces the shipped content.
    explicit ShippedGame(const std::string& name, const std::filesystem::path& contentFolder = {});
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // Empty when the game started; else why it did not (for SkipWithError).
    const std::string& Problem() const { return problem_; }
    Engine::World& World() { return *world_; }

private:
    std::filesystem::path folder_;
    Engine::Testing::FakeBootClock boot_;
    Engine::Testing::FakeWallClock wall_;
    std::unique_ptr<Platform::Posix::FilePreferenceStore> preferences_;
    std::unique_ptr<Platform::Posix::FolderFileStorage> storage_;
    GameContent content_;
    std::unique_ptr<Engine::World> world_;
    std::string problem_;
};

} // namespace Larkspur::Bench
