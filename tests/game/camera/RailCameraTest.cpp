/*
 * Drives a rail camera through synthetic mouse input in a small game world and checks where it
 * ends up after whole frames. Input is posted to the InputSystem and takes effect when the world
 * steps, so the helpers post an event and then step; expected positions follow from 100 pixels per
 * world unit and the fixed frame time. Dragging left moves the camera towards greater x. The
 * second fixture reuses the first one's rail and input, and lets unlocked market sections place
 * the rail's far end.
 */
#include "engine/input/InputSystem.h"
#include "game/camera/RailCameraController.h"
#include "game/camera/SectionBasedCameraLimit.h"
#include "game/input/FakeUiRaycaster.h"
#include "game/input/InputProcessor.h"
#include "game/market/MarketLevel.h"
#include "game/market/MarketSection.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/market/products/ProductService.h"
#include "game/support/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Larkspur::CameraControl::RailCameraController;
using Larkspur::CameraControl::SectionBasedCameraLimit;
using Larkspur::Testing::GameWorld;

// A velocity is distance over this step: one unit dragged in a single frame reads as 60 units per
// second.
constexpr float kFrame = 1.0f / 60;

// The scene's input (a TouchInput held by the InputProcessor), a rail from (0, 0, 0) to (10, 0, 0)
// and a camera on it at x = 2. Drags are made with the left mouse button on the reference screen, so
// 100 pixels of drag are one world unit.
class RailCameraTest : public ::testing::Test {
protected:
    // The input object stays inactive until the processor has its touchInput, so that it does not
    // start up without one.
    RailCameraTest() {
        game.BuildGame();
        Engine::SceneObject& inputObject = world().CreateObject("Input");
        inputObject.SetActive(false);
        auto& touch = inputObject.AddComponent<Orlo::Modules::InputProcessing::TouchInput>();
        inputObject.AddComponent<Larkspur::InputProcessing::InputProcessor>().touchInput = &touch;
        inputObject.SetActive(true);
        railStart = &world().CreateObject("Rail start");
        railEnd = &world().CreateObject("Rail end");
        railEnd->GetTransform().SetPosition({10, 0, 0});
    }
    // Position and both rail ends are set while the object is inactive, so the controller starts
    // with a complete rail. The step at the end runs its first frame, the one that snaps it onto
    // the rail; tests therefore receive a camera that has already settled.
    RailCameraController& AddCamera(const glm::vec3& position) {
        Engine::SceneObject& object = world().CreateObject("Camera");
        object.SetActive(false);
        object.GetTransform().SetPosition(position);
        auto& controller = object.AddComponent<RailCameraController>();
        controller.railStart = railStart;
        controller.railEnd = railEnd;
        object.SetActive(true);
        Step();
        return controller;
    }

    Engine::World& world() { return game.World(); }
    Engine::InputSystem& input() { return world().GetSystem<Engine::InputSystem>(); }
    void Step(int frames = 1) { game.Step(kFrame, frames); }
    // Reads the camera member, so a test must assign it from AddCamera first.
    float X() const { return camera->GetTransform().Position().x; }

    // Leaves the button down; the height is fixed at 500, which matters to the test that places a
    // panel there.
    void Press(float x, int button = 0) {
        input().PostMouseMove({x, 500});
        input().PostMouseButton(button, true);
        Step(2); // the move, then the press
    }
    // Moves relative to the current pointer position, so successive calls add up within one press.
    void DragBy(float pixels) {
        input().PostMouseMove(input().MousePosition() + glm::vec2(pixels, 0));
        Step();
    }
    // The step means the camera has already coasted or sprung back for one frame when this
    // returns, and expectations right after a release include that frame.
    void Release(int button = 0) {
        input().PostMouseButton(button, false);
        Step();
    }

    GameWorld game;
    Engine::SceneObject* railStart = nullptr;
    Engine::SceneObject* railEnd = nullptr;
    RailCameraController* camera = nullptr;
};

TEST_F(RailCameraTest, OnItsFirstFrameTheCameraSnapsOntoTheRail) {
    camera = &AddCamera({2, 3, 1});
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(2, 0, 0));
    // The elastic zone would allow -0.5, but the first snap goes to the end itself.
    camera = &AddCamera({-4, 0, 0});
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(0, 0, 0)) << "not into the elastic zone";
}

TEST_F(RailCameraTest, TheSceneFollowsTheFinger) {
    camera = &AddCamera({2, 0, 0});
    Press(500);
    EXPECT_TRUE(camera->IsDragging());
    DragBy(-100);
    EXPECT_FLOAT_EQ(X(), 3);
    EXPECT_FLOAT_EQ(camera->Velocity().x, 60) << "one unit in one frame of 1/60 s";
    // 250 pixels to the right take 2.5 units off: 3 - 2.5 = 0.5.
    DragBy(250);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    input().PostMouseMove(input().MousePosition() + glm::vec2(0, 300));
    Step();
    EXPECT_FLOAT_EQ(X(), 0.5f) << "a drag across the rail does not move along it";
    // The accumulated drag sums lengths regardless of direction: 100 + 250 + 300 = 650.
    EXPECT_FLOAT_EQ(camera->AccumulatedDrag(), 650);

    input().SetScreenSize(540, 960);
    DragBy(-50);
    EXPECT_FLOAT_EQ(X(), 1.5f) << "pixels of a half-size screen count double";
}

// The drag is turned into world space by the camera's own heading and then projected onto the
// rail. At 30 degrees, one unit of drag gives cos 30 = 0.866 along the rail, so x ends at 2.866;
// the 50 degree downward tilt does not shorten the movement.
TEST_F(RailCameraTest, ACameraTurnedAboutTheVerticalDragsAlongItsOwnScreenAxes) {
    struct TurnCase {
        const char* name;
        glm::vec3 degrees;
        glm::vec2 drag; // pixels
        float expectedX;
    };
    const TurnCase cases[] = {
        {"looking down, not turned", {50, 0, 0}, {-100, 0}, 3},
        {"turned a quarter: screen up is world +x", {50, 90, 0}, {0, -100}, 3},
        {"turned a quarter: screen right runs across the rail", {50, 90, 0}, {-300, 0}, 2},
        {"turned 30 degrees: a diagonal rail on screen", {50, 30, 0}, {-100, 0}, 2 + std::cos(0.5236f)},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera = &AddCamera({2, 0, 0});
        // Turned after the camera's first frame, so the controller has to use the heading it has
        // when the drag happens.
        camera->GetTransform().SetEulerAngles(c.degrees);
        Press(500);
        input().PostMouseMove(input().MousePosition() + c.drag);
        Step();
        EXPECT_NEAR(X(), c.expectedX, 1e-4f);
        Release();
        // Each case removes its camera, so that the next one starts with the input to itself.
        world().Destroy(camera->GetSceneObject());
        Step();
    }
}

// The drags aim well past the ends: 9 + 3 = 12 is cut to 10.5 and 1 - 3 = -2 to -0.5, half a unit
// beyond each end.
struct EndCase {
    const char* name;
    float startX;
    float dragPixels;
    float elasticX; // where the drag stops
    float endX;     // where the camera springs back to
};

TEST_F(RailCameraTest, DraggingPastAnEndStopsAtTheElasticPointAndSpringsBack) {
    const EndCase cases[] = {
        {"past the far end", 9, -300, 10.5f, 10},
        {"past the start", 1, 300, -0.5f, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera = &AddCamera({c.startX, 0, 0});
        Press(500);
        DragBy(c.dragPixels);
        EXPECT_FLOAT_EQ(X(), c.elasticX);
        Step(10);
        EXPECT_FLOAT_EQ(X(), c.elasticX) << "no spring while the finger is down";
        Release();
        // Each frame closes 10 * kFrame, a sixth, of the remaining gap. From 10.5 that gives 10.5
        // - 0.5 / 6 = 10.4167 after the frame inside Release.
        const float afterOneFrame = c.elasticX + (c.endX - c.elasticX) * (10 * kFrame);
        EXPECT_NEAR(X(), afterOneFrame, 1e-5f);
        // Past an end the release springs back instead of coasting, so the drag's velocity is
        // dropped.
        EXPECT_EQ(camera->Velocity(), glm::vec3(0));
        Step(120);
        EXPECT_NEAR(X(), c.endX, 1e-3f);
        world().Destroy(camera->GetSceneObject());
        Step();
    }
}

TEST_F(RailCameraTest, ReleasedItCoastsLosingItsDampingEachFrameAndStopsAtAnEnd) {
    camera = &AddCamera({2, 0, 0});
    Press(500);
    DragBy(-100);
    Step(5); // the finger rests before it lifts: the last drag's velocity stays
    EXPECT_FLOAT_EQ(X(), 3);
    Release();
    // Damping comes before the move within a frame: 60 drops to 57, then 57 / 60 carries the
    // camera from 3 to 3.95. The opposite order would give 4.
    EXPECT_NEAR(camera->Velocity().x, 60 * 0.95f, 1e-4f);
    EXPECT_NEAR(X(), 3 + 60 * 0.95f * kFrame, 1e-5f);
    // Nine frames plus the one in Release make the ten dampings of the power below.
    Step(9);
    EXPECT_NEAR(camera->Velocity().x, 60 * std::pow(0.95f, 10.0f), 1e-3f);
    // Undisturbed, the coasting would cover nearly 19 units from x = 3, so it is certain to meet
    // the end at 10.
    Step(200);
    EXPECT_EQ(X(), 10) << "coasting stops at the end without entering the elastic zone";
}

TEST_F(RailCameraTest, KeyboardMovesStayOnTheRailStopCoastingAndWaitForADrag) {
    camera = &AddCamera({2, 0, 0});
    EXPECT_FLOAT_EQ(camera->RailLength(), 10);
    camera->ScrollAlong(3.5f);
    EXPECT_FLOAT_EQ(X(), 5.5f);
    EXPECT_FLOAT_EQ(camera->RailPosition(), 5.5f);
    // 5.5 + 20 would be 25.5; keyboard moves are cut to the ends, without the half unit a drag may
    // go beyond them.
    camera->ScrollAlong(20);
    EXPECT_FLOAT_EQ(X(), 10) << "held at the far end, not in the elastic zone";
    camera->ScrollAlong(-30);
    EXPECT_FLOAT_EQ(X(), 0);
    camera->JumpToEnd();
    EXPECT_FLOAT_EQ(X(), 10);
    camera->JumpToStart();
    EXPECT_FLOAT_EQ(X(), 0);

    Press(500);
    DragBy(-300);
    camera->JumpToEnd();
    EXPECT_FLOAT_EQ(X(), 3) << "the finger keeps the camera";
    // The release starts a coast from the three-unit drag, which gives the next key move something
    // to stop.
    Release();
    EXPECT_GT(camera->Velocity().x, 0);
    camera->ScrollAlong(1);
    EXPECT_EQ(camera->Velocity(), glm::vec3(0));
    const float stopped = X();
    Step(10);
    EXPECT_FLOAT_EQ(X(), stopped) << "no coasting after a keyboard move";

    // The end is moved after the camera was set up, so a rail length remembered from the start
    // would send the camera to 10.
    railEnd->GetTransform().SetPosition({4, 0, 0});
    camera->JumpToEnd();
    EXPECT_FLOAT_EQ(X(), 4) << "the end as it is now";
}

TEST_F(RailCameraTest, AHeldCameraStaysPastTheEndUntilTheNextDragOrKey) {
    camera = &AddCamera({2, 0, 0});
    // 25 lies far outside both the rail and its elastic zone, so clamping or springing would show
    // at once.
    camera->HoldAt({25, 0, 0});
    Step(60);
    EXPECT_FLOAT_EQ(X(), 25) << "no spring back while held";
    EXPECT_TRUE(camera->IsHeld());
    // A tap (a button clicked over the view) keeps it; a drag takes it back.
    Press(500);
    Release();
    Step(60);
    EXPECT_TRUE(camera->IsHeld());
    EXPECT_FLOAT_EQ(X(), 25);
    Press(500);
    DragBy(20);
    EXPECT_FALSE(camera->IsHeld());
    Release();
    Step(300);
    EXPECT_NEAR(X(), 10, 1e-3f) << "released, it goes back onto the rail";

    // From -8 the key move would reach -7; leaving the hold brings the normal limits back, so the
    // result is 0.
    camera->HoldAt({-8, 0, 0});
    camera->ScrollAlong(1);
    EXPECT_FALSE(camera->IsHeld());
    EXPECT_FLOAT_EQ(X(), 0) << "a key move is held within the ends";
}

TEST_F(RailCameraTest, AtTimeScaleZeroNothingMoves) {
    camera = &AddCamera({2, 0, 0});
    world().GetTime().SetTimeScale(0);
    Press(500);
    DragBy(-100);
    EXPECT_FLOAT_EQ(X(), 2);
    // The drag is still measured while time stands still, although the camera stays where it is.
    EXPECT_FLOAT_EQ(camera->AccumulatedDrag(), 100);
    world().GetTime().SetTimeScale(1);
    DragBy(-100);
    Release();
    const float coasting = X();
    world().GetTime().SetTimeScale(0);
    Step(30);
    EXPECT_EQ(X(), coasting) << "coasting stands still";

    world().GetTime().SetTimeScale(1);
    Press(500);
    // Ten units from x = 3 or beyond overshoot the far end, so after the release the camera is in
    // its spring back when time stops.
    DragBy(-1000);
    Release();
    world().GetTime().SetTimeScale(0);
    const float elastic = X();
    Step(30);
    EXPECT_EQ(X(), elastic) << "springing back stands still";
}

TEST_F(RailCameraTest, APressThatBeganOnTheInterfaceDoesNotMoveTheCamera) {
    // Press works at height 500, so x = 500 lands inside this panel and x = 800 beside it. Where
    // the press began decides, even when the drag then leaves the panel.
    Larkspur::Testing::AddUiPanel(world(), {400, 400}, {600, 600});
    camera = &AddCamera({2, 0, 0});
    Press(500);
    DragBy(-150);
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_FLOAT_EQ(camera->AccumulatedDrag(), 150) << "the drag still counts";
    Release();
    Press(800);
    DragBy(-100);
    EXPECT_FLOAT_EQ(X(), 3) << "a press beside the panel drags";
}

TEST_F(RailCameraTest, TheCameraMovesOnlyOnceTheDragPassesTheThreshold) {
    camera = &AddCamera({2, 0, 0});
    camera->minimumDragThreshold = 50;
    Press(500);
    DragBy(-30);
    EXPECT_FLOAT_EQ(X(), 2);
    // The total is now 60 pixels, over the threshold of 50. Just this drag's 30 pixels move the
    // camera, to 2.3; the first 30 are not made up for.
    DragBy(-30);
    EXPECT_FLOAT_EQ(X(), 2.3f);
    Release();
    Press(500);
    // Read after the press, because the camera coasted between the release and this point.
    const float pressedAt = X();
    DragBy(-30);
    EXPECT_FLOAT_EQ(X(), pressedAt) << "each press counts afresh";
}

TEST_F(RailCameraTest, OtherButtonsNeitherDragNorStopADrag) {
    camera = &AddCamera({2, 0, 0});
    Press(500, 1);
    EXPECT_FALSE(camera->IsDragging());
    DragBy(-100);
    EXPECT_FLOAT_EQ(X(), 2);
    Release(1);
    Press(500, 0);
    // The second button goes down and up while the left one is held; the pointer stays at 500, so
    // this adds no drag of its own.
    Press(500, 2);
    Release(2);
    EXPECT_TRUE(camera->IsDragging());
    DragBy(-100);
    EXPECT_FLOAT_EQ(X(), 3);
}

// Three market sections (the first unlocked from the start); the camera limit moves the rail's far
// end, which starts one unit from its start along +x.
class SectionBasedCameraLimitTest : public RailCameraTest {
protected:
    // Builds the product service first, then the sections, then the limit and the camera.
    // AddCamera comes last because its step is also the limit's first frame, and the limit needs
    // both rail ends by then.
    SectionBasedCameraLimitTest() {
        // The sections ask the product service for their products; nothing here sells, so its
        // settings list none.
        Engine::SceneObject& products = world().CreateObject("ProductService");
        products.SetActive(false);
        products.AddComponent<Larkspur::Market::Products::ProductService>().settings =
            std::make_shared<Larkspur::Market::Products::ProductDataSettings>();
        products.SetActive(true);
        for (const char* name : {"Bakery", "Grocery", "Diner"}) {
            // The list is empty just for the first name, which makes Bakery the section unlocked
            // from the start.
            auto data = Larkspur::Market::Testing::MakeSectionData(std::string("MarketSectionData_") + name,
                                                                   1, 1, sections.empty());
            Engine::SceneObject& level = world().CreateObject(name);
            // The level is inactive until its data is set and its child section exists, so both
            // start together.
            level.SetActive(false);
            level.AddComponent<Larkspur::Market::MarketLevel>().sectionData = data;
            sections.push_back(
                &world().CreateObject("Section", &level).AddComponent<Larkspur::Market::MarketSection>());
            level.SetActive(true);
        }
        railEnd->GetTransform().SetPosition({1, 0, 0});
        Engine::SceneObject& object = world().CreateObject("Camera limit");
        limit = &object.AddComponent<SectionBasedCameraLimit>();
        limit->cameraStart = railStart;
        limit->cameraLimit = railEnd;
        camera = &AddCamera({0, 0, 0});
    }

    // In creation order, so index 1 is the next section to unlock; the world owns them.
    std::vector<Larkspur::Market::MarketSection*> sections;
    SectionBasedCameraLimit* limit = nullptr;
};

// With n sections unlocked the end lies at x = 50n and y = 6.15(n - 1), giving (50, 0), (100,
// 6.15) and (150, 12.3).
TEST_F(SectionBasedCameraLimitTest, TheFarEndFollowsUnlockedSections) {
    EXPECT_EQ(limit->UnlockedSectionCount(), 1);
    EXPECT_EQ(railEnd->GetTransform().Position(), glm::vec3(50, 0, 0));
    Press(5000);
    // 10000 pixels are 100 units, enough to overshoot the end from anywhere on a rail of 50.
    DragBy(-10000);
    EXPECT_FLOAT_EQ(X(), 50.5f);
    Release();
    Step(120);
    EXPECT_NEAR(X(), 50, 1e-3f);

    sections[1]->Unlock();
    Step();
    EXPECT_EQ(railEnd->GetTransform().Position(), glm::vec3(100, 6.15f, 0));
    Press(5000);
    DragBy(-10000);
    // The rail now rises 6.15 over 100, so half a unit along it is about 0.499 in x, which the
    // tolerance covers.
    EXPECT_NEAR(X(), 100.5f, 1e-3f) << "the camera reaches the newly opened section";

    sections[2]->Unlock();
    Step();
    const glm::vec3 end = railEnd->GetTransform().Position();
    EXPECT_FLOAT_EQ(end.x, 150);
    EXPECT_FLOAT_EQ(end.y, 12.3f);
}

} // namespace
