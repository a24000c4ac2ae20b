/*
 * Drives a TouchInput by posting touch and mouse events to the engine's InputSystem and compares
 * what it raises with exact expected text. Each scenario posts input, runs frames with Step and
 * reads the journal through Taken, which also empties it, so the order and number of steps decide
 * what an expectation sees. Angles, zoom amounts and hold times go to separate lists because they
 * are compared as numbers. Interface panels are simulated with AddUiPanel, whose raycaster answers
 * for a plain rectangle. The last case covers the screen scale of InputProcessor on its own.
 */
#include "game/input/TouchInput.h"

#include "engine/input/InputSystem.h"
#include "game/input/FakeUiRaycaster.h"
#include "game/input/InputProcessor.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Larkspur::Testing::GameWorld;
using Orlo::Modules::InputProcessing::TouchInput;

// The casts drop fractions towards zero, so (10.9, -0.5) prints as (10,0). The scenarios post
// whole pixels, which lets journals be compared as plain strings.
std::string Point(glm::vec2 p) {
    std::ostringstream text;
    text << '(' << static_cast<int>(p.x) << ',' << static_cast<int>(p.y) << ')';
    return text.str();
}

// A TouchInput with a subscriber on every event, writing each raised event to a journal.
class TouchInputTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // Subscribes before any frame has run, so even the first press of a test reaches the journal.
    TouchInputTest() {
        touch = &world().CreateObject("Input").AddComponent<TouchInput>();
        subscriptions += touch->PointerDown().Subscribe([this](glm::vec2 p, int id) { Note("down", p, id); });
        subscriptions += touch->PointerUp().Subscribe([this](glm::vec2 p, int id) { Note("up", p, id); });
        subscriptions +=
            touch->PointerClick().Subscribe([this](glm::vec2 p, int id) { Note("click", p, id); });
        subscriptions += touch->PointerTap().Subscribe([this](glm::vec2 p, int id) { Note("tap", p, id); });
        // The time is kept out of the journal line because it is a sum of frame lengths and needs
        // a tolerance, while the line itself is compared exactly.
        subscriptions += touch->PointerHold().Subscribe([this](glm::vec2 p, float time, int id) {
            holdTimes.push_back(time);
            Note("hold", p, id);
        });
        // A drag names both ends of the movement and then the pointer id, for example "drag
        // (0,0)->(10,0) 0".
        subscriptions += touch->PointerDrag().Subscribe([this](glm::vec2 from, glm::vec2 to, int id) {
            std::ostringstream line;
            line << "drag " << Point(from) << "->" << Point(to) << ' ' << id;
            journal.push_back(line.str());
        });
        subscriptions +=
            touch->RotateGesture().Subscribe([this](float angle) { rotations.push_back(angle); });
        subscriptions += touch->ZoomGesture().Subscribe([this](float delta) { zooms.push_back(delta); });
    }

    Engine::World& world() { return game.World(); }
    Engine::InputSystem& input() { return world().GetSystem<Engine::InputSystem>(); }
    void Note(const char* what, glm::vec2 p, int id) {
        std::ostringstream line;
        line << what << ' ' << Point(p) << ' ' << id;
        journal.push_back(line.str());
    }
    void Step(float seconds = kFrame) { game.Step(seconds); }
    // The journal since the last call, without holds.
    std::vector<std::string> Taken(bool withHolds = false) {
        // Holds that are left out are lost, not kept for the next call, because the whole journal
        // is cleared below. A test that cares about holds must pass true on the first read after
        // them.
        std::vector<std::string> taken;
        for (std::string& line : journal) {
            if (withHolds || line.rfind("hold", 0) != 0) {
                taken.push_back(std::move(line));
            }
        }
        journal.clear();
        return taken;
    }
    // Switches the input system to touches. Tests that skip this call post mouse events instead.
    void Phone(int width = 1080, int height = 1080) {
        input().SetMobilePlatform(true);
        input().SetScreenSize(width, height);
    }

    GameWorld game;
    TouchInput* touch = nullptr;
    // Declared after game and therefore destroyed before it, while the world and its events still
    // exist.
    Engine::CompositeSubscription subscriptions;
    std::vector<std::string> journal;
    std::vector<float> holdTimes;
    std::vector<float> rotations;
    std::vector<float> zooms;
};

// A press at (100, 100) and its release after a time at a distance, on a phone or with the mouse.
struct ReleaseCase {
    const char* name;
    bool phone;
    int screenHeight;
    // Pixels along +x from the press, so 20 means a release at (120, 100).
    float distance;
    float heldFor; // unscaled seconds
    float timeScale;
    std::vector<std::string> expected;
};

// Covers both sides of the distance limit and the time limit. The 17.8 in the case names equals 10
// * 1920 / 1080, so the limit is expected to grow with the screen height: 17 px passes on a 1920
// screen, while 20 px fails on a 1080 one. Distance rules out both click and tap; time rules out
// only the tap.
TEST_F(TouchInputTest, ReleasesAreClicksAndTapsByDistanceAndTime) {
    const std::vector<ReleaseCase> cases = {
        {"far on a 1080 screen", true, 1080, 20, 0.1f, 1, {"up (120,100) 0"}},
        {"near and quick",
         true,
         1080,
         5,
         0.1f,
         1,
         {"up (105,100) 0", "click (105,100) 0", "tap (105,100) 0"}},
        {"near but slow: a click only", true, 1080, 0, 0.5f, 1, {"up (100,100) 0", "click (100,100) 0"}},
        {"17 px on a 1920 screen is within 17.8",
         true,
         1920,
         17,
         0.1f,
         1,
         {"up (117,100) 0", "click (117,100) 0", "tap (117,100) 0"}},
        {"18 px on a 1920 screen is beyond 17.8", true, 1920, 18, 0.1f, 1, {"up (118,100) 0"}},
        {"time scale 0 keeps tap timing",
         true,
         1080,
         0,
         0.1f,
         0,
         {"up (100,100) 0", "click (100,100) 0", "tap (100,100) 0"}},
        {"mouse near and quick",
         false,
         1080,
         5,
         0.1f,
         1,
         {"up (105,100) 0", "click (105,100) 0", "tap (105,100) 0"}},
        {"mouse far", false, 1080, 20, 0.1f, 1, {"up (120,100) 0"}},
    };
    // All cases share one world and one TouchInput, so each must set platform, screen and time
    // scale itself and leave no pointer down for the next.
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        input().SetMobilePlatform(c.phone);
        input().SetScreenSize(1080, c.screenHeight);
        world().GetTime().SetTimeScale(c.timeScale);
        const glm::vec2 press(100, 100);
        const glm::vec2 release = press + glm::vec2(c.distance, 0);
        if (c.phone) {
            input().PostTouchDown(0, press);
        } else {
            // The mouse is moved a frame before the button goes down, so that the press is
            // reported at (100, 100) and not where the previous case left the pointer.
            input().PostMouseMove(press);
            Step();
            input().PostMouseButton(0, true);
        }
        Step();
        EXPECT_EQ(Taken(), std::vector<std::string>{"down (100,100) 0"});
        // The press frame counts towards the time held; the release comes c.heldFor after it.
        if (c.phone) {
            input().PostTouchMove(0, release);
            // The hold is split in two so that the move and the release fall in different frames.
            // With heldFor 0.1 each part lasts 0.05 seconds, and the second part is the frame that
            // handles the release.
            Step(c.heldFor / 2);
            input().PostTouchUp(0, release);
        } else {
            input().PostMouseMove(release);
            Step(c.heldFor / 2);
            input().PostMouseButton(0, false);
        }
        Step(c.heldFor / 2);
        std::vector<std::string> taken = Taken();
        // Whether the pointer dragged on its way is not the subject here, and the case with
        // distance 0 does not move at all, so drags are removed before comparing.
        std::erase_if(taken, [](const std::string& line) { return line.rfind("drag", 0) == 0; });
        EXPECT_EQ(taken, c.expected);
        // One more frame and a discarded journal keep leftovers of this case out of the next one's
        // first expectation.
        Step();
        Taken();
    }
}

// For a touch, holds begin in the frame after the press and come once per frame while the finger
// rests. Thirty frames of 0.02 seconds give times from 0.02 to 0.6, so the time runs from the
// press frame and grows by each frame's length.
TEST_F(TouchInputTest, ALongPressHoldsEveryStationaryFrameThenClicksWithoutATap) {
    Phone();
    input().PostTouchDown(4, {10, 10});
    Step();
    EXPECT_EQ(Taken(true), std::vector<std::string>{"down (10,10) 4"}) << "no hold in the frame of the press";
    for (int frame = 0; frame < 30; ++frame) {
        Step(0.02f);
    }
    ASSERT_EQ(holdTimes.size(), 30u);
    EXPECT_NEAR(holdTimes.front(), 0.02f, 1e-4f);
    EXPECT_NEAR(holdTimes.back(), 0.6f, 1e-4f);
    EXPECT_EQ(Taken(true), std::vector<std::string>(30, "hold (10,10) 4"));
    // Moving by 2 px turns that frame's hold into a drag. The release is still near enough for a
    // click, but more than 0.6 seconds after the press it is too late for a tap.
    input().PostTouchMove(4, {10, 12});
    Step();
    input().PostTouchUp(4, {10, 12});
    Step();
    EXPECT_EQ(Taken(true),
              (std::vector<std::string>{"drag (10,10)->(10,12) 4", "up (10,12) 4", "click (10,12) 4"}));
}

// The mouse differs from a touch in two ways: its first hold comes in the press frame itself, with
// time 0, and a frame with movement raises a hold as well as a drag, the hold first.
TEST_F(TouchInputTest, AHeldMouseButtonHoldsFromItsPressWhetherItMovesOrNot) {
    input().PostMouseButton(1, true);
    Step();
    input().PostMouseMove({30, 40});
    Step();
    EXPECT_EQ(Taken(true), (std::vector<std::string>{"down (0,0) 1", "hold (0,0) 1", "hold (30,40) 1",
                                                     "drag (0,0)->(30,40) 1"}));
    ASSERT_EQ(holdTimes.size(), 2u);
    EXPECT_EQ(holdTimes[0], 0.0f);
    input().PostMouseMove({50, 40});
    input().PostMouseButton(1, false); // waits for the frame after the move
    Step();
    // The first frame handles the move and the second the release, hence a drag followed by an up.
    // The release at (50, 40) lies about 64 px from the press at (0, 0), too far for a click or
    // tap.
    Step();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"drag (30,40)->(50,40) 1", "up (50,40) 1"}));
    input().PostMouseMove({90, 40});
    Step();
    EXPECT_TRUE(Taken().empty()) << "moving the mouse with no button held drags nothing";
}

// Each finger keeps its own previous position. Finger 1 rests in the second frame and raises no
// drag there, then starts from (500, 500) when it moves. Within a frame finger 0 is reported
// before finger 1.
TEST_F(TouchInputTest, FingersDragFromTheirPreviousFramePositions) {
    Phone();
    input().PostTouchDown(0, {0, 0});
    input().PostTouchDown(1, {500, 500});
    Step();
    input().PostTouchMove(0, {10, 0});
    Step();
    input().PostTouchMove(0, {25, 0});
    input().PostTouchMove(1, {500, 520});
    Step();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"down (0,0) 0", "down (500,500) 1", "drag (0,0)->(10,0) 0",
                                                 "drag (10,0)->(25,0) 0", "drag (500,500)->(500,520) 1"}));
}

// Finger 0 stays at the origin while finger 1 circles it at angles 0, 90, 180 and 270, giving
// three turns of 90. The distances are 100, 100, 100 and 200, so the zoom is 0 for the first step
// and 100 for the last.
TEST_F(TouchInputTest, TwoFingersRotateAndZoomButThreeDoNot) {
    Phone();
    input().PostTouchDown(0, {0, 0});
    input().PostTouchDown(1, {100, 0});
    Step();
    EXPECT_TRUE(rotations.empty()) << "the press only sets the reference";
    input().PostTouchMove(1, {0, 100});
    Step();
    input().PostTouchMove(1, {-100, 0});
    Step();
    input().PostTouchMove(1, {0, -200});
    Step();
    Step(); // no finger moves: no gesture
    EXPECT_EQ(rotations, (std::vector<float>{90, 90, 90})) << "a three-quarter turn in three steps";
    ASSERT_EQ(zooms.size(), 3u);
    EXPECT_NEAR(zooms[0], 0, 1e-3);
    EXPECT_NEAR(zooms[2], 100, 1e-3);

    rotations.clear();
    zooms.clear();
    // The third finger lands in a frame of its own, so the moves that follow happen with three
    // fingers already down. Two of them move, which with only two fingers down would have been a
    // gesture.
    input().PostTouchDown(2, {300, 300});
    Step();
    input().PostTouchMove(1, {200, 0});
    input().PostTouchMove(2, {300, 0});
    Step();
    EXPECT_TRUE(rotations.empty());
    EXPECT_TRUE(zooms.empty());
}

// The result is in degrees and does not go negative: straight down in y gives 270, not -90. Two
// equal points have no direction and give 0.
TEST_F(TouchInputTest, AngleRunsFromPlusXTowardsPlusY) {
    EXPECT_FLOAT_EQ(TouchInput::Angle({0, 0}, {1, 0}), 0);
    EXPECT_FLOAT_EQ(TouchInput::Angle({0, 0}, {0, 1}), 90);
    EXPECT_FLOAT_EQ(TouchInput::Angle({0, 0}, {-1, 0}), 180);
    EXPECT_FLOAT_EQ(TouchInput::Angle({0, 0}, {0, -1}), 270);
    EXPECT_FLOAT_EQ(TouchInput::Angle({1, 1}, {1, 1}), 0);
}

TEST_F(TouchInputTest, TheMouseWheelZoomsByItsDelta) {
    input().PostMouseWheel({0, -2});
    input().PostMouseWheel({3, 0}); // sideways scrolling is no zoom
    Step();
    // The second frame shows that the delta is raised once and not repeated while the wheel rests.
    Step();
    EXPECT_EQ(zooms, std::vector<float>{-2});
}

// The finger travels from x 100 to 400 while the application is out of focus. Raising that as a
// drag would make the view jump by 300 px, so the returning frame reports a drag of zero length at
// 400, and the next one continues from there to 410.
TEST_F(TouchInputTest, AfterFocusReturnsTheFirstDragStartsFromTheCurrentPosition) {
    Phone();
    input().PostTouchDown(0, {100, 100});
    Step();
    world().PostApplicationFocus(false);
    Step();
    input().PostTouchMove(0, {400, 100});
    world().PostApplicationFocus(true);
    Step();
    input().PostTouchMove(0, {410, 100});
    Step();
    EXPECT_EQ(Taken(), (std::vector<std::string>{"down (100,100) 0", "drag (400,100)->(400,100) 0",
                                                 "drag (400,100)->(410,100) 0"}));
}

// The press state is set after the PointerDown handlers have run, so a handler asking during
// "down" still hears "off". It is cleared after up, click and tap, so those handlers can tell that
// the press began on the panel.
TEST_F(TouchInputTest, StartedOverUiHoldsFromPressThroughTheReleaseEvents) {
    Phone();
    Larkspur::Testing::AddUiPanel(world(), {0, 0}, {200, 200});
    std::vector<std::string> asked;
    auto ask = [&](const char* when) {
        std::ostringstream line;
        line << when << (touch->StartedOverUi(0) ? " over" : " off");
        asked.push_back(line.str());
    };
    subscriptions += touch->PointerDown().Subscribe([&](glm::vec2, int) { ask("down"); });
    subscriptions += touch->PointerUp().Subscribe([&](glm::vec2, int) { ask("up"); });
    subscriptions += touch->PointerClick().Subscribe([&](glm::vec2, int) { ask("click"); });
    subscriptions += touch->PointerTap().Subscribe([&](glm::vec2, int) { ask("tap"); });

    input().PostTouchDown(0, {50, 50});
    Step();
    EXPECT_TRUE(touch->StartedOverUi(0));
    EXPECT_TRUE(touch->IsOverUi(0));
    input().PostTouchMove(0, {500, 500});
    Step();
    EXPECT_FALSE(touch->IsOverUi(0)) << "the finger left the panel";
    EXPECT_TRUE(touch->StartedOverUi(0)) << "but its press began on it";
    // The finger returns to within 2 px of its press, which makes the release a click and a tap.
    // The trip to (500, 500) in between does not matter, since press and release positions are
    // what count.
    input().PostTouchMove(0, {52, 50});
    Step();
    input().PostTouchUp(0, {52, 50});
    Step();
    EXPECT_FALSE(touch->StartedOverUi(0));
    EXPECT_EQ(asked, (std::vector<std::string>{"down off", "up over", "click over", "tap over"}));
    EXPECT_FALSE(touch->StartedOverUi(57)) << "an id never seen";
    EXPECT_FALSE(touch->IsOverUi(57)) << "no such finger";
}

// The panel is hit by the raycast but lies on layer 0, which the default mask leaves out. No frame
// runs between changing uiLayers and asking again, so the new mask applies to the very next
// question.
TEST_F(TouchInputTest, OnlyObjectsOnTheUiLayersCountAsInterface) {
    Larkspur::Testing::AddUiPanel(world(), {0, 0}, {200, 200}, 0);
    input().PostMouseMove({50, 50});
    Step();
    input().PostMouseButton(0, true);
    Step();
    EXPECT_FALSE(touch->StartedOverUi(0));
    touch->uiLayers = Engine::LayerMask::FromLayer(0);
    EXPECT_TRUE(touch->IsOverUi(3)) << "with a mouse any id asks at the mouse position";
}

// A cancel ends the touch without an up, click or tap. Code that listens for PointerUp to finish
// something gets no call here, and StartedOverUi keeps its last answer for that id.
TEST_F(TouchInputTest, ACancelledTouchRaisesNothingAndKeepsItsPressState) {
    Phone();
    Larkspur::Testing::AddUiPanel(world(), {0, 0}, {200, 200});
    input().PostTouchDown(2, {50, 50});
    Step();
    input().PostTouchCancel(2);
    Step();
    Step();
    EXPECT_EQ(Taken(), std::vector<std::string>{"down (50,50) 2"});
    EXPECT_TRUE(touch->StartedOverUi(2));
}

TEST_F(TouchInputTest, NewFingerIdsGetRecordsAndDestructionDropsSubscribers) {
    Phone();
    input().PostTouchDown(42, {1, 1});
    Step();
    // Id 19 has a record without ever being pressed and 20 has none, so the record for 42 was
    // added alone, without filling the ids between.
    EXPECT_NE(touch->FindPointer(42), nullptr);
    EXPECT_NE(touch->FindPointer(19), nullptr);
    EXPECT_EQ(touch->FindPointer(20), nullptr);
    const auto down = touch->PointerDown(); // shares the event's list of subscribers
    EXPECT_GT(down.SubscriberCount(), 0u);
    // From here on touch points to a destroyed component and must not be used; the copied event
    // handle is what remains to look at.
    world().DestroyImmediate(touch->GetSceneObject());
    EXPECT_EQ(down.SubscriberCount(), 0u);
    subscriptions.Dispose(); // handles may outlive the events they named
}

TEST(InputProcessorTest, ScreenScaleFactorComparesWithTheReferenceScreen) {
    GameWorld game;
    auto& processor =
        game.World().CreateObject("Input").AddComponent<Larkspur::InputProcessing::InputProcessor>();
    game.World().GetSystem<Engine::InputSystem>().SetScreenSize(540, 3840);
    // The factor is reference divided by actual size, per axis: 1080 / 540 is 2 and 1920 / 3840 is
    // 0.5. Both are exact in binary, so plain equality works.
    EXPECT_EQ(processor.ScreenScaleFactor(), glm::vec2(2, 0.5f));
    EXPECT_EQ(processor.TouchInput(), nullptr);
}

} // namespace
