/*
 * Builds a running game on an emptied temporary folder. The stores and the content come first,
 * because the World is handed pointers to the stores and StartGame needs the content; a failed
 * start is kept as text for the caller to check.
 */
#include "ShippedGame.h"

#include "game/GameStartup.h"

#include <unistd.h>

namespace Larkspur::Bench {

ShippedGame::ShippedGame(const std::string& name, const std::filesystem::path& contentFolder)
    : folder_(std::filesystem::temp_directory_path() /
              ("larkspur-" + name + "-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    preferences_ = std::make_unique<Platform::Posix::FilePreferenceStore>(folder_ / "preferences.json");
    storage_ = std::make_unique<Platform::Posix::FolderFileStorage>(folder_);
    content_.Load(contentFolder.empty() ? GameContent::ResolveFolder({}) : contentFolder);
    Engine::Platform platform{&boot_, &wall_, preferences_.get(), storage_.get()};
    world_ = std::make_unique<Engine::World>(platform);
    world_->GetLog().SetEcho(false);
    world_->GetLog().SetCapture(false);
    if (!StartGame(*world_, content_).Started()) {
        problem_ = "the shipped game did not start";
    }
}

ShippedGame::~ShippedGame() {
    // Closing the game saves, so the World goes before its folder and stores. The error code keeps
    // a failed removal from throwing out of the destructor.
    world_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace Larkspur::Bench
