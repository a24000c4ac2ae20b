/*
 * Runs MobileDeviceSetup in a bare World and records what it asks of the display, once with a fake
 * display and once with none.
 */
#include "game/applicationsetup/MobileDeviceSetup.h"

#include "engine/World.h"
#include "engine/platform/IDeviceDisplay.h"

#include <gtest/gtest.h>

namespace {

using Larkspur::ApplicationSetup::MobileDeviceSetup;

// Counts each setter call, so a test can tell a request repeated with the same value from a single
// one.
struct FakeDisplay final : Engine::IDeviceDisplay {
    int frameRate = 0;
    int sleepTimeout = SleepTimeoutSystemSetting;
    int requests = 0;
    void SetTargetFrameRate(int framesPerSecond) override {
        frameRate = framesPerSecond;
        ++requests;
    }
    int TargetFrameRate() const override { return frameRate; }
    void SetSleepTimeout(int timeout) override {
        sleepTimeout = timeout;
        ++requests;
    }
    int SleepTimeout() const override { return sleepTimeout; }
};

TEST(MobileDeviceSetupTest, OnItsFirstFrameAsksFor60FramesAndNoSleepOnce) {
    FakeDisplay display;
    Engine::Platform platform;
    // The platform keeps only a pointer, so the display is declared first and outlives the world
    // that uses it.
    platform.display = &display;
    Engine::World world(platform);
    world.CreateObject("Setup").AddComponent<MobileDeviceSetup>();
    EXPECT_EQ(display.requests, 0); // nothing before the first frame
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(display.frameRate, 60);
    EXPECT_EQ(display.sleepTimeout, Engine::IDeviceDisplay::SleepTimeoutNever);
    world.Step(1.0f / 60.0f);
    // One request for the frame rate and one for the sleep timeout; repeating them on the second
    // frame would make four.
    EXPECT_EQ(display.requests, 2);
}

TEST(MobileDeviceSetupTest, WithoutAScreenDoesNothing) {
    Engine::World world;
    world.CreateObject("Setup").AddComponent<MobileDeviceSetup>();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error), 0u);
}

} // namespace
