// The game's moments in the shipped market each play their own sound once: a level-up, the unlock
// of a section and of a cash desk, a booster's activation, a granted reward and a tap on a
// customer. What a restart reads from the save (the level, the unlocks) plays nothing.
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/market/MarketSection.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/CustomerClickBonusHandler.h"
#include "game/services/AdsService.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/FakeBootClock.h"
#include "support/FakeWallClock.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

using namespace Larkspur;

const std::filesystem::path Content = LARKSPUR_CONTENT_DIR;
constexpr float Frame = 1.0f / 60.0f;

// The clips of the effects that no sale, music or routine of the market plays by itself.
const char* const MomentClips[] = {"level-up-fanfare", "unlock",       "booster-whoosh",
                                   "reward",           "customer-tap", "button-click"};

class GameEventSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(content.Load(Content), std::vector<Engine::Content::ContentProblem>{});
        folder = std::filesystem::temp_directory_path() / ("larkspur-moments-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        wall.now = *Engine::DateTime::ParseIso8601("2026-06-01T10:00:00Z");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A fresh World on the folder's save and preferences, started and stepped one frame.
    std::unique_ptr<Engine::World> Start() {
        preferences = std::make_unique<Platform::Posix::FilePreferenceStore>(folder / "preferences.json");
        storage = std::make_unique<Platform::Posix::FolderFileStorage>(folder);
        platform.bootClock = &boot;
        platform.wallClock = &wall;
        platform.preferences = preferences.get();
        platform.storage = storage.get();
        auto world = std::make_unique<Engine::World>(platform);
        world->GetLog().SetEcho(false);
        Device(*world).SetKeepHistory(true);
        EXPECT_TRUE(StartGame(*world, content).Started());
        Step(*world, 1);
        return world;
    }

    static Engine::HeadlessAudioDevice& Device(Engine::World& world) {
        return world.GetSystem<Engine::AudioSystem>().OwnHeadlessDevice();
    }

    void Step(Engine::World& world, int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(Frame);
            boot.Advance(Frame);
            wall.Advance(Frame);
        }
    }

    // How many times each moment's clip has started.
    static std::map<std::string, int> MomentPlays(Engine::World& world) {
        std::map<std::string, int> plays;
        for (const char* clip : MomentClips) {
            plays[clip] = 0;
        }
        for (const auto& event : Device(world).History()) {
            if (event.kind == Engine::HeadlessAudioDevice::EventKind::Play && plays.contains(event.clip)) {
                ++plays[event.clip];
            }
        }
        return plays;
    }

    GameContent content;
    std::filesystem::path folder;
    Engine::Testing::FakeBootClock boot;
    Engine::Testing::FakeWallClock wall;
    std::unique_ptr<Platform::Posix::FilePreferenceStore> preferences;
    std::unique_ptr<Platform::Posix::FolderFileStorage> storage;
    Engine::Platform platform;
};

template <class T> T* FirstLocked(Engine::World& world) {
    for (T* candidate : world.FindObjectsOfType<T>(true)) {
        if (!candidate->Unlocked().Value()) {
            return candidate;
        }
    }
    return nullptr;
}

TEST_F(GameEventSoundsTest, EachMomentPlaysItsSoundOnce) {
    struct Case {
        const char* moment;
        const char* clip;
        std::function<bool(Engine::World&)> happen; // false when the market offers no such moment
    };
    const Case cases[] = {
        {"level-up", "level-up-fanfare",
         [](Engine::World& world) {
             auto* level = world.FindObjectOfType<Economy::PlayerLevel>(true);
             return level && (level->LevelUp(), true);
         }},
        {"section unlock", "unlock",
         [](Engine::World& world) {
             auto* section = FirstLocked<Market::MarketSection>(world);
             return section && (section->Unlock(), true);
         }},
        {"cash desk unlock", "unlock",
         [](Engine::World& world) {
             auto* desk = FirstLocked<Market::CashDesks::CashDesk>(world);
             return desk && (desk->Unlock(), true);
         }},
        {"booster activation", "booster-whoosh",
         [](Engine::World& world) {
             auto* boosters = world.FindObjectOfType<Economy::Boosters::BoosterService>(true);
             return boosters && (boosters->ActivateBooster("TestBooster", {}), true);
         }},
        {"reward granted", "reward",
         [](Engine::World& world) {
             auto* ads = world.FindObjectOfType<Ads::AdsService>(true);
             return ads && (ads->ShowLoadedRewardAd(nullptr, [] {}), true);
         }},
        {"customer tap", "customer-tap",
         [](Engine::World& world) {
             auto handlers = world.FindObjectsOfType<Market::Customers::CustomerClickBonusHandler>();
             return !handlers.empty() && (handlers.front()->OnPointerClick(), true);
         }},
    };
    auto world = Start();
    // Customers to tap: the first arrive within a few seconds.
    Step(*world, 60 * 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        std::map<std::string, int> expected = MomentPlays(*world);
        ASSERT_TRUE(c.happen(*world)) << "the market offers no " << c.moment;
        // The reward is granted at the end of the frame after the request's.
        Step(*world, 3);
        ++expected[c.clip];
        EXPECT_EQ(MomentPlays(*world), expected);
    }
}

TEST_F(GameEventSoundsTest, WhatARestartReadsFromTheSavePlaysNothing) {
    {
        auto world = Start();
        world->FindObjectOfType<Economy::PlayerLevel>(true)->LevelUp();
        FirstLocked<Market::MarketSection>(*world)->Unlock();
        FirstLocked<Market::CashDesks::CashDesk>(*world)->Unlock();
        Step(*world, 2);
        world->PostApplicationPause(true); // the game saves
        world->DeliverPlatformEvents();
        EXPECT_EQ(MomentPlays(*world)["unlock"], 2);
    }
    auto world = Start();
    EXPECT_EQ(world->FindObjectOfType<Economy::PlayerLevel>(true)->Level().Value(), 2);
    Step(*world, 60);
    for (const auto& [clip, plays] : MomentPlays(*world)) {
        EXPECT_EQ(plays, 0) << clip;
    }
}

} // namespace
