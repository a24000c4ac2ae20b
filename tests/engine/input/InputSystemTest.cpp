/*
 * Checks the input system by posting raw finger and mouse events, stepping a world by fixed frames
 * and reading the state each frame shows. Posted events wait in the system until the next step, so
 * a read straight after a post still sees the frame before. A finger takes one phase per frame,
 * and mouse movement and button changes fall into separate frames, which is why one burst of posts
 * is followed by several steps. The fixture holds the world and its input system, and gtest builds
 * both anew for each test.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Engine::InputSystem;
using Engine::TouchPhase;

// Each frame as "finger:phase" entries, e.g. "1:Began 2:Moved".
std::string Phases(const InputSystem& input) {
    // Indexed by the numeric value of the phase, so the order must match the enumerators of
    // TouchPhase.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::ostringstream text;
    // Empty for the first entry only, so a frame without touches gives "" and there is no stray
    // space to compare.
    const char* separator = "";
    for (const Engine::Touch& touch : input.Touches()) {
        text << separator << touch.fingerId << ':' << names[static_cast<int>(touch.phase)];
        separator = " ";
    }
    return text.str();
}

class InputSystemTest : public ::testing::Test {
protected:
    void Step() { world.Step(1.0f / 60); }

    Engine::World world;
    // Must stay below the world: members initialise in declaration order and this reference is
    // taken from it.
    InputSystem& input = world.GetSystem<InputSystem>();
};

TEST_F(InputSystemTest, HeadlessDefaults) {
    Step();
    EXPECT_FALSE(input.IsMobilePlatform());
    EXPECT_EQ(input.ScreenWidth(), 1080);
    EXPECT_EQ(input.ScreenHeight(), 1920);
    EXPECT_TRUE(input.HasFocus());
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.UiRaycaster(), nullptr);
    input.SetScreenSize(0, -5);
    EXPECT_EQ(input.ScreenWidth(), 1) << "a side is never below one pixel, so ratios stay finite";
}

TEST_F(InputSystemTest, EventsTakeEffectAtTheNextFrameStart) {
    input.PostTouchDown(3, {10, 20});
    EXPECT_EQ(input.TouchCount(), 0);
    Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].position, glm::vec2(10, 20));
}

TEST_F(InputSystemTest, EachFrameShowsOneStepOfAFinger) {
    // Down, moves and up all posted before a single frame: nothing is lost, one step per frame.
    input.PostTouchDown(1, {0, 0});
    input.PostTouchMove(1, {5, 0});
    input.PostTouchMove(1, {8, 0});
    input.PostTouchUp(1, {8, 0});
    input.PostTouchDown(2, {50, 50});
    Step();
    EXPECT_EQ(Phases(input), "1:Began 2:Began");
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(0, 0));
    Step();
    // Both moves fall into this frame, (0,0) to (5,0) to (8,0), while the up waits for the next
    // one. Finger 2 had no event, so it turns Stationary.
    EXPECT_EQ(Phases(input), "1:Moved 2:Stationary");
    EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(8, 0));
    EXPECT_EQ(input.FindTouch(1)->deltaPosition, glm::vec2(8, 0)) << "moves of one frame add up";
    Step();
    EXPECT_EQ(Phases(input), "1:Ended 2:Stationary");
    input.PostTouchCancel(2);
    input.PostTouchMove(7, {1, 1}); // a finger that is not down
    Step();
    EXPECT_EQ(Phases(input), "2:Canceled");
    Step();
    EXPECT_EQ(Phases(input), "");
}

TEST_F(InputSystemTest, AMoveToTheSamePlaceIsStationary) {
    input.PostTouchDown(0, {4, 4});
    Step();
    input.PostTouchMove(0, {4, 4});
    Step();
    EXPECT_EQ(Phases(input), "0:Stationary");
    EXPECT_EQ(input.FindTouch(0)->deltaPosition, glm::vec2(0, 0));
}

TEST_F(InputSystemTest, MouseButtonsAndMovesNeverShareAFrame) {
    // One burst spreads over three frames: the move first, then the press, then the release.
    input.PostMouseMove({100, 100});
    input.PostMouseButton(0, true);
    input.PostMouseButton(0, false);
    input.PostMouseWheel({0, 1});
    input.PostMouseWheel({0, 2});
    input.PostMouseButton(9, true); // no such button
    Step();
    EXPECT_EQ(input.MousePosition(), glm::vec2(100, 100));
    EXPECT_FALSE(input.GetMouseButtonDown(0)) << "the press waits for a frame without movement";
    EXPECT_EQ(input.MouseScrollDelta(), glm::vec2(0, 3)) << "wheel deltas never wait";
    Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.MouseScrollDelta(), glm::vec2(0, 0));
    Step();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    Step();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(9));
}

} // namespace
