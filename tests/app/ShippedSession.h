// A game on the shipped content in a temporary data folder with simulated clocks, for the app's
// tests: played a frame at a time (1/30 s), optionally with the autoplayer after every frame, and
// restarted as a player who leaves and comes back.
#pragma once

#include "app/Autoplayer.h"
#include "engine/World.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace Larkspur::App::Testing {

constexpr float FrameTime = 1.0f / 30;

inline const GameContent& Shipped() {
    static const std::unique_ptr<GameContent> content = [] {
        auto loaded = std::make_unique<GameContent>();
        EXPECT_TRUE(loaded->Load(LARKSPUR_CONTENT_DIR).empty());
        return loaded;
    }();
    return *content;
}

struct Session {
    explicit Session(bool withAutoplayer = true) : autoplays(withAutoplayer) { Start(); }
    ~Session() { Stop(); }

    void Start() {
        Engine::Platform platform;
        platform.bootClock = &clocks;
        platform.wallClock = &clocks;
        platform.preferences = preferences.get();
        platform.storage = &storage;
        world = std::make_unique<Engine::World>(platform);
        world->GetLog().SetEcho(false);
        EXPECT_TRUE(StartGame(*world, Shipped()).Started());
        if (autoplays) {
            autoplayer.emplace(*world, timeline);
        }
    }
    // Leaves as a player does (the game saves), then comes back after the given seconds.
    void Restart(double awaySeconds) {
        Stop();
        clocks.Advance(awaySeconds);
        preferences = std::make_unique<Platform::Posix::FilePreferenceStore>(folder / "preferences.json");
        Start();
    }
    void Stop() {
        if (!world) {
            return;
        }
        world->PostApplicationPause(true);
        world->DeliverPlatformEvents();
        preferences->Save();
        autoplayer.reset();
        world.reset();
    }
    // Plays the given seconds with the autoplayer after every frame.
    void Play(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / FrameTime); ++frame) {
            world->Step(FrameTime);
            clocks.Advance(FrameTime);
            if (autoplayer) {
                autoplayer->Update();
            }
        }
    }
    bool Noted(const std::string& what) const { return timeline.str().find(what) != std::string::npos; }

    bool autoplays;
    Engine::Testing::TempFolder folder;
    Platform::Headless::SimulatedClocks clocks;
    Platform::Posix::FolderFileStorage storage{folder.Path()};
    std::unique_ptr<Platform::Posix::FilePreferenceStore> preferences =
        std::make_unique<Platform::Posix::FilePreferenceStore>(folder / "preferences.json");
    std::unique_ptr<Engine::World> world;
    std::ostringstream timeline;
    std::optional<Autoplayer> autoplayer;
};

} // namespace Larkspur::App::Testing
