// The autoplayer clicking the upgrade views through the event system, on the shipped market with
// its head-up display and views, or without them.
#include "app/Autoplayer.h"
#include "engine/World.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "game/economy/PlayerLevel.h"
#include "game/ui/UiViewManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace Larkspur::App {
namespace {

constexpr float FrameTime = 1.0f / 30;

const GameContent& Shipped() {
    static const std::unique_ptr<GameContent> content = [] {
        auto loaded = std::make_unique<GameContent>();
        EXPECT_TRUE(loaded->Load(LARKSPUR_CONTENT_DIR).empty());
        return loaded;
    }();
    return *content;
}

struct Session {
    explicit Session(bool withInterface) {
        Engine::Platform platform;
        platform.bootClock = &clocks;
        platform.wallClock = &clocks;
        platform.preferences = &preferences;
        platform.storage = &storage;
        world = std::make_unique<Engine::World>(platform);
        world->GetLog().SetEcho(false);
        EXPECT_TRUE(StartGame(*world, Shipped()).Started());
        if (!withInterface) {
            // The market alone: the head-up display and its views taken out.
            world->DestroyImmediate(*world->FindObject("HUD"));
        }
    }
    // Plays the given seconds with the autoplayer after every frame.
    std::string Play(bool clicks, float seconds) {
        std::ostringstream timeline;
        Autoplayer autoplayer(*world, timeline);
        autoplayer.SetClicksThroughInterface(clicks);
        for (int frame = 0; frame < static_cast<int>(seconds / FrameTime); ++frame) {
            world->Step(FrameTime);
            clocks.Advance(FrameTime);
            autoplayer.Update();
        }
        interfaceClicks = autoplayer.InterfaceClicks();
        levelUps = autoplayer.LevelUps();
        purchases = autoplayer.Purchases();
        return timeline.str();
    }

    Engine::Testing::TempFolder folder;
    Platform::Headless::SimulatedClocks clocks;
    Platform::Posix::FolderFileStorage storage{folder.Path()};
    Platform::Posix::FilePreferenceStore preferences{folder / "preferences.json"};
    std::unique_ptr<Engine::World> world;
    int interfaceClicks = 0;
    int levelUps = 0;
    int purchases = 0;
};

TEST(AutoplayerClicksTest, WithoutAnInterfaceClickingPlaysExactlyAsTheDefault) {
    // One World at a time: the services are those of the current World.
    auto plain = std::make_unique<Session>(false);
    const std::string expected = plain->Play(false, 240);
    EXPECT_GT(plain->purchases, 0);
    plain.reset();
    Session clicking(false);
    EXPECT_EQ(clicking.Play(true, 240), expected);
    EXPECT_EQ(clicking.interfaceClicks, 0);
}

TEST(AutoplayerClicksTest, TheAutoplayerLevelsUpAndBuysDeskUpgradesByClickingTheViews) {
    auto plain = std::make_unique<Session>(false);
    plain->Play(false, 600);
    const int plainLevelUps = plain->levelUps;
    const int plainPurchases = plain->purchases;
    plain.reset();
    Session clicking(true);
    const std::string timeline = clicking.Play(true, 600);
    EXPECT_GT(clicking.interfaceClicks, 0);
    EXPECT_GT(clicking.levelUps, 0);
    EXPECT_NE(timeline.find("desk 1 earnings level 1"), std::string::npos) << timeline;
    // Clicking costs a few frames per purchase, not the pace of the game.
    EXPECT_EQ(clicking.levelUps, plainLevelUps);
    EXPECT_NEAR(clicking.purchases, plainPurchases, plainPurchases / 10 + 2);
    // No view is left open after a decision.
    auto* manager = UI::UiViewManager::GetInstance();
    for (Engine::SceneObject* view : manager->GetSceneObject().Children()) {
        EXPECT_FALSE(view->ActiveSelf()) << view->Name();
    }
}

} // namespace
} // namespace Larkspur::App
