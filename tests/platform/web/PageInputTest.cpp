// The page's events as the input model receives them: CSS pixels on the canvas, y down, become
// drawable pixels from the bottom-left corner, y up, scaled by the canvas's pixel ratio; the
// browser's touch identifiers become small finger ids reused once lifted; DOM buttons, wheel units
// and key codes map onto the engine's.
#include "platform/web/PageInput.h"

#include "engine/World.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>
#include <string>

namespace Larkspur::Platform::Web {
namespace {

// Tests call the page's handlers directly, as nothing is queued or polled here, then step the
// world with Frame to see the result in the InputSystem.
class PageInputTest : public ::testing::Test {
protected:
    PageInputTest() : page(input(), false) {
        // A 360 x 640 CSS-pixel canvas on a screen of pixel ratio 2.
        page.SetCanvas({360, 640}, {720, 1280});
    }
    Engine::InputSystem& input() { return world.GetSystem<Engine::InputSystem>(); }
    void Frame() { world.Step(1.0f / 60); }

    // The world must be declared before the page: members are built in this order, and the page's
    // initialiser calls input(), which reads the world.
    Engine::World world;
    PageInput page;
};

TEST_F(PageInputTest, TheCanvasSizeAndPositionsArriveInDrawablePixelsFromTheBottomLeft) {
    Frame();
    EXPECT_EQ(input().ScreenWidth(), 720);
    EXPECT_EQ(input().ScreenHeight(), 1280);

    page.MouseMove({10, 20});
    Frame();
    // Both axes are doubled and y is turned over: 10 * 2 = 20 and 1280 - 20 * 2 = 1240.
    EXPECT_EQ(input().MousePosition(), glm::vec2(20, 1240));

    page.MouseButton(0, true, {100, 600});
    Frame(); // the move to the press's position first
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    // 100 * 2 = 200 and 1280 - 600 * 2 = 80.
    EXPECT_EQ(input().MousePosition(), glm::vec2(200, 80));

    // A window made larger: the same CSS position is further from the bottom.
    page.SetCanvas({450, 800}, {900, 1600});
    // The ratio is still 2 but the height is now 1600, so the same y of 600 gives 1600 - 1200 =
    // 400 instead of 80.
    page.MouseMove({100, 600});
    Frame();
    EXPECT_EQ(input().MousePosition(), glm::vec2(200, 400));
    EXPECT_EQ(input().ScreenHeight(), 1600);
}

TEST_F(PageInputTest, DomButtonsAndWheelUnitsMapOntoTheEngines) {
    struct Case {
        int domButton;
        int engineButton;
    };
    // The DOM counts the middle button as 1 and the right one as 2, the engine the other way
    // round, so these two swap and the rest keep their numbers.
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 1}, Case{3, 3}, Case{4, 4}}) {
        SCOPED_TRACE(c.domButton);
        page.MouseButton(c.domButton, true, {5, 5});
        // The first press also moves the pointer to a new place, which takes a frame of its own;
        // the second frame shows the button.
        Frame();
        Frame();
        EXPECT_TRUE(input().GetMouseButton(c.engineButton));
        page.MouseButton(c.domButton, false, {5, 5});
        Frame();
        Frame();
        EXPECT_FALSE(input().GetMouseButton(c.engineButton));
    }
    page.MouseButton(7, true, {5, 5});
    Frame();
    Frame();
    for (int button = 0; button < Engine::InputSystem::kMouseButtonCount; ++button) {
        EXPECT_FALSE(input().GetMouseButton(button)) << "an unknown DOM button presses nothing";
    }

    struct WheelCase {
        glm::vec2 delta;
        WheelUnit unit;
        glm::vec2 notches;
    };
    // One notch is 100 pixels, 3 lines or 1 page, and the sign turns on both axes: -3 and 6 lines
    // give 1 and -2. Each case expects its own delta alone, so an earlier frame's scroll must not
    // carry over.
    for (const WheelCase& c :
         {WheelCase{{0, 100}, WheelUnit::Pixel, {0, -1}}, WheelCase{{0, -250}, WheelUnit::Pixel, {0, 2.5f}},
          WheelCase{{-3, 6}, WheelUnit::Line, {1, -2}}, WheelCase{{0, 1}, WheelUnit::Page, {0, -1}}}) {
        SCOPED_TRACE(c.delta.y);
        page.Wheel(c.delta, c.unit);
        Frame();
        EXPECT_EQ(input().MouseScrollDelta(), c.notches) << "scrolling down is a notch towards the player";
    }
}

TEST_F(PageInputTest, TouchesGetSmallIdsReusedOnceLifted) {
    // Browser identifiers can be large or negative; 90017 gets id 0 and -4 gets id 1, in the order
    // the fingers go down.
    EXPECT_TRUE(page.TouchStart(90017, {90, 160}));
    EXPECT_TRUE(page.TouchStart(-4, {180, 320}));
    EXPECT_FALSE(page.TouchStart(-4, {180, 320})) << "a finger already down";
    Frame();
    ASSERT_EQ(input().TouchCount(), 2);
    const Engine::Touch* first = input().FindTouch(0);
    ASSERT_NE(first, nullptr);
    // 90 * 2 = 180 and 1280 - 160 * 2 = 960.
    EXPECT_EQ(first->position, glm::vec2(180, 960));
    ASSERT_NE(input().FindTouch(1), nullptr);

    EXPECT_TRUE(page.TouchMove(90017, {100, 160}));
    EXPECT_FALSE(page.TouchMove(5, {0, 0})) << "a finger never seen going down";
    Frame();
    EXPECT_EQ(input().FindTouch(0)->position, glm::vec2(200, 960));
    EXPECT_EQ(input().FindTouch(0)->phase, Engine::TouchPhase::Moved);

    EXPECT_TRUE(page.TouchEnd(90017, {100, 160}));
    EXPECT_FALSE(page.TouchEnd(90017, {100, 160})) << "lifted once only";
    // The ended touch is given two frames to pass through the input system before another finger
    // asks for id 0.
    Frame();
    Frame();
    EXPECT_TRUE(page.TouchStart(31, {10, 10}));
    Frame();
    ASSERT_NE(input().FindTouch(0), nullptr) << "the lifted finger's id is free again";
    EXPECT_EQ(input().FindTouch(0)->position, glm::vec2(20, 1260));

    EXPECT_TRUE(page.TouchCancel(-4));
    Frame();
    EXPECT_EQ(input().FindTouch(1)->phase, Engine::TouchPhase::Canceled);

    // Ten fingers at most: the eleventh is not taken in.
    for (long finger = 100; finger < 109; ++finger) {
        // Finger 31 is still down and the loop offers nine more, 100 to 108, enough to fill the
        // ten places before 200 is tried.
        page.TouchStart(finger, {1, 1});
    }
    EXPECT_FALSE(page.TouchStart(200, {1, 1}));
}

TEST_F(PageInputTest, AFingerMakesThePageAPhonesAndAMouseButtonADesktops) {
    EXPECT_FALSE(input().IsMobilePlatform());
    // The temporary page shares the fixture's InputSystem, and building it is what sets the
    // platform. The && matters: its left side is evaluated first, so the flag is read after the
    // construction.
    EXPECT_TRUE(PageInput(input(), true).TakeKeys().scroll == 0 && input().IsMobilePlatform())
        << "a page whose main pointer is a finger starts as a phone's";
    // No frame is stepped in this test, so the platform has to switch within the handler call
    // itself.
    page.MouseButton(0, true, {1, 1});
    EXPECT_FALSE(input().IsMobilePlatform());
    page.TouchStart(1, {2, 2});
    EXPECT_FALSE(input().IsMobilePlatform()) << "not while the mouse button is held";
    // Finger and button are both released before the next touch, so that the touch decides the
    // platform with nothing else held.
    page.TouchEnd(1, {2, 2});
    page.MouseButton(0, false, {1, 1});
    page.TouchStart(2, {2, 2});
    EXPECT_TRUE(input().IsMobilePlatform());
    page.MouseButton(2, true, {1, 1});
    EXPECT_TRUE(input().IsMobilePlatform()) << "not while a finger is down";
    page.MouseButton(2, false, {1, 1});
    page.TouchEnd(2, {2, 2});
    page.MouseButton(2, true, {1, 1});
    EXPECT_FALSE(input().IsMobilePlatform());
}

TEST_F(PageInputTest, TheGamesKeysGoToTheEngineAndTheCameraKeysToThePage) {
    // The result tells the page whether the key was taken (true) or is left to the browser
    // (false); the second argument marks a repeat of a held key.
    EXPECT_TRUE(page.KeyDown("Escape", false));
    Frame();
    EXPECT_TRUE(input().GetKeyDown(Engine::Key::Escape));
    struct Case {
        const char* code;
        Engine::Key key;
    };
    for (const Case& c : {Case{"KeyL", Engine::Key::L}, Case{"Digit1", Engine::Key::Digit1},
                          Case{"Numpad4", Engine::Key::Digit4}, Case{"Space", Engine::Key::Space}}) {
        SCOPED_TRACE(c.code);
        EXPECT_TRUE(page.KeyDown(c.code, false));
        Frame();
        EXPECT_TRUE(input().GetKeyDown(c.key));
        // The repeat is still taken, so the browser does not act on it, but GetKeyDown must not
        // report a second press.
        EXPECT_TRUE(page.KeyDown(c.code, true));
        Frame();
        EXPECT_FALSE(input().GetKeyDown(c.key)) << "a held key's repeats are no new presses";
        EXPECT_TRUE(page.KeyUp(c.code));
    }
    EXPECT_FALSE(page.KeyDown("KeyQ", false)) << "left to the browser";
    EXPECT_FALSE(page.KeyDown("F5", false));

    EXPECT_TRUE(page.KeyDown("Home", false));
    // TakeKeys treats its fields differently: home is a single press, cleared once taken, while
    // scroll reflects the keys held at the time of the call.
    PageKeys keys = page.TakeKeys();
    EXPECT_TRUE(keys.home);
    EXPECT_FALSE(page.TakeKeys().home) << "taken once";

    page.KeyDown("ArrowRight", false);
    EXPECT_EQ(page.TakeKeys().scroll, 1);
    EXPECT_EQ(page.TakeKeys().scroll, 1) << "held, so still scrolling";
    // ArrowRight counts +1 and KeyA -1, so holding both gives 0. Releasing ArrowRight below leaves
    // -1, which shows that each key is tracked by itself.
    page.KeyDown("KeyA", false);
    EXPECT_EQ(page.TakeKeys().scroll, 0) << "both ways at once";
    page.KeyUp("ArrowRight");
    EXPECT_EQ(page.TakeKeys().scroll, -1);
    // KeyA is still down here. A page without the keyboard may not receive its key-up, and the
    // view would go on scrolling without this release.
    page.ReleaseKeys();
    EXPECT_EQ(page.TakeKeys().scroll, 0) << "the page lost the keyboard: nothing stays held";
}

} // namespace
} // namespace Larkspur::Platform::Web
