/*
 * Tests interaction points by themselves, in a bare engine world with no market, navigation or
 * real customer. A FakeCustomer stands in for the controller an interaction talks to and logs each
 * request together with where it stood. The tests start an interaction by hand, step the world at
 * a fixed frame and check how long it lasted, what was asked in which order, and that point and
 * target are free again afterwards. The collection tests cover which points are found and which
 * may be handed out.
 */
#include "engine/World.h"
#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/market/customers/interactions/DefaultInteraction.h"
#include "game/market/customers/interactions/EatingInteraction.h"
#include "game/market/customers/interactions/ICustomerInteractionController.h"
#include "game/market/customers/interactions/InteractableTarget.h"
#include "game/market/customers/interactions/InteractionPointsCollection.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Larkspur::Market::Customers::Interactions {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A customer as an interaction sees it: records what the point asks of it.
class FakeCustomer : public Engine::Component, public ICustomerInteractionController {
public:
    // Tests may change this in the middle of an interaction, since the point asks for it again
    // each frame.
    float speedScale = 1;
    float progress = 0;
    // A count rather than a flag, so a second notification for the same interaction is noticed.
    int finished = 0;
    std::optional<std::int64_t> finishedFrame;
    // "body:<name>", "hands:<name>", "item:<name>", in call order.
    std::vector<std::string> calls;
    // Where the customer stood at each call, in the same order.
    std::vector<glm::vec3> positions;

    Engine::Transform& CustomerRoot() override { return GetTransform(); }
    float SpeedScale() const override { return speedScale; }
    void PlayAnimation(const std::string& name) override { Record(std::string("body:").append(name)); }
    // Kept out of the call log: progress arrives every frame and would bury the few calls whose
    // order matters.
    void SetInteractionProgress(float value) override { progress = value; }
    void NotifyInteractionFinished() override {
        ++finished;
        finishedFrame = GetWorld().GetTime().FrameCount();
        Record("finished");
    }
    void SetHeldItem(const std::string& name) override { Record(std::string("item:").append(name)); }
    void PlayHandsAnimation(const std::string& name) override { Record(std::string("hands:").append(name)); }

private:
    // The only place that appends to either list, which keeps them the same length: positions[i]
    // belongs to calls[i].
    void Record(std::string call) {
        calls.push_back(std::move(call));
        positions.push_back(GetTransform().Position());
    }
};

// A fresh world for each test. The section object is the default parent of the points, while
// customers are created outside it.
class InteractionsTest : public ::testing::Test {
protected:
    InteractionsTest() {
        // Only silences the output; messages are still counted, which the test of a destroyed
        // customer relies on.
        world.GetLog().SetEcho(false);
        section = &world.CreateObject("Section");
    }

    FakeCustomer& AddCustomer(const glm::vec3& position = {}) {
        Engine::SceneObject& object = world.CreateObject("Customer");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<FakeCustomer>();
    }
    template <class T>
    T& AddPoint(const std::string& name, const glm::vec3& position = {},
                Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject(name, parent ? parent : section);
        object.GetTransform().SetPosition(position);
        // The component is returned for the test to set up. The tests do that and then step once
        // before they start an interaction.
        return object.AddComponent<T>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // Frames stepped until the customer is told it finished; -1 when it never is.
    int FramesUntilFinished(FakeCustomer& customer, int maxFrames = 600) {
        // Counts from this call, not from the start of the interaction, so earlier steps have to
        // be added by the caller. A customer that had already finished still costs one step and
        // gives 1.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            if (customer.finished > 0) {
                return frame;
            }
        }
        return -1;
    }

    Engine::World world;
    Engine::SceneObject* section = nullptr;
};

TEST_F(InteractionsTest, TheCollectionGathersEveryPointBelowTheSectionInHierarchyOrder) {
    auto& first = AddPoint<DefaultInteraction>("Shelf");
    auto& shelves = world.CreateObject("Shelves", section);
    // An inactive parent must not hide its points: the collection lists them all, and whether a
    // point is usable is decided when one is handed out.
    shelves.SetActive(false);
    auto& nested = AddPoint<EatingInteraction>("Seat", {}, &shelves);
    auto& last = AddPoint<DefaultInteraction>("Counter");
    // Lies below another object, so it must be missing from the expected list.
    AddPoint<DefaultInteraction>("Elsewhere", {}, &world.CreateObject("Other section"));

    InteractionPointsCollection points(*section);
    const std::vector<IInteraction*> expected{&first, &nested, &last};
    EXPECT_EQ(points.Points(), expected);
    EXPECT_TRUE(points.OccupiedPoints().empty());
}

TEST_F(InteractionsTest, OnlyFreeEnabledPointsAreHandedOutWithEqualChances) {
    auto& shelf = AddPoint<DefaultInteraction>("Shelf");
    auto& counter = AddPoint<DefaultInteraction>("Counter");
    auto& hidden = AddPoint<DefaultInteraction>("Hidden");
    hidden.GetSceneObject().SetActive(false);
    auto& offTarget = AddPoint<DefaultInteraction>("Off target");
    Engine::SceneObject& switchedOff = world.CreateObject("Switched off");
    switchedOff.SetActive(false);
    // The point itself stays active here; the inactive target alone rules it out.
    offTarget.targetObject = &switchedOff;
    auto& doomed = AddPoint<DefaultInteraction>("Doomed");
    InteractionPointsCollection points(*section);
    // Destroyed after the collection was built, so the collection has to cope with a point that no
    // longer exists. The Step lets the destruction take effect.
    world.Destroy(doomed.GetSceneObject());
    Step();

    int shelfCount = 0;
    int counterCount = 0;
    // Two usable points share 400 draws, about 200 each with a standard deviation of 10. The bound
    // of 150 lies five deviations away, so a fair choice practically never fails it.
    for (int i = 0; i < 400; ++i) {
        IInteraction* point = points.GetRandomFreePoint();
        // Also stops on null, which would mean that a free point was overlooked.
        ASSERT_TRUE(point == &shelf || point == &counter);
        (point == &shelf ? shelfCount : counterCount) += 1;
    }
    EXPECT_GT(shelfCount, 150);
    EXPECT_GT(counterCount, 150);

    points.MarkPointAsOccupied(shelf);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(points.GetRandomFreePoint(), &counter);
    }
    points.MarkPointAsOccupied(counter);
    // With both usable points taken the answer is null, not one of the disabled points.
    EXPECT_EQ(points.GetRandomFreePoint(), nullptr);

    points.ReleasePoint(shelf);
    EXPECT_EQ(points.GetRandomFreePoint(), &shelf);
    EXPECT_FALSE(points.IsOccupied(shelf));
    EXPECT_TRUE(points.IsOccupied(counter));
}

struct TimingCase {
    const char* name;
    float interactionTime;
    float speedScale;
    // Frames from the start of the interaction until the customer is told it finished.
    int minFrames;
    int maxFrames;
};

// Test listings name the case, not its bytes.
void PrintTo(const TimingCase& row, std::ostream* os) {
    *os << row.name;
}

class DefaultInteractionTiming : public InteractionsTest, public ::testing::WithParamInterface<TimingCase> {};

// Covers the whole life of one interaction: a first step inside StartInteraction, steady progress,
// one notification and a freed point.
TEST_P(DefaultInteractionTiming, LastsTheInteractionTimeDividedByTheSpeedScale) {
    const TimingCase& row = GetParam();
    auto& shelf = AddPoint<DefaultInteraction>("Shelf");
    shelf.interactionTime = row.interactionTime;
    FakeCustomer& customer = AddCustomer();
    customer.speedScale = row.speedScale;
    Step();

    shelf.StartInteraction(customer);
    EXPECT_EQ(shelf.Customer(), &customer);
    EXPECT_GT(customer.progress, 0.0f) << "the first step is taken at once";
    // With a time of 0 the progress is full at once, yet the customer is told only in the next
    // frame, hence 1 and not 0.
    const int frames = FramesUntilFinished(customer);
    EXPECT_GE(frames, row.minFrames);
    EXPECT_LE(frames, row.maxFrames);
    EXPECT_GE(customer.progress, 1.0f);
    // No animation name was set, so this is the default of the interaction.
    EXPECT_EQ(customer.calls.front(), "body:SelectProduct");
    EXPECT_EQ(customer.finished, 1);
    EXPECT_EQ(shelf.Customer(), nullptr);
    // Ten idle frames would reveal a point that keeps running and notifies again.
    Step(10);
    EXPECT_EQ(customer.finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Interactions, DefaultInteractionTiming,
                         ::testing::Values(TimingCase{"Instant", 0, 1, 1, 1},
                                           TimingCase{"TwoSeconds", 2, 1, 119, 121},
                                           TimingCase{"TwoSecondsAtDoubleSpeed", 2, 2, 59, 61}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(InteractionsTest, TheSpeedScaleIsReadAnewEveryFrameAndBlankAnimationsAreNotPlayed) {
    auto& shelf = AddPoint<DefaultInteraction>("Shelf");
    shelf.animationName = "  ";
    FakeCustomer& customer = AddCustomer();
    Step();
    shelf.StartInteraction(customer);
    // StartInteraction already took one step, so this makes 60 steps of 1/120 each, a progress of
    // 0.5.
    Step(59); // half of the 2 s at speed scale 1
    EXPECT_NEAR(customer.progress, 0.5f, 0.01f);
    customer.speedScale = 2;
    const int rest = FramesUntilFinished(customer);
    // 30 steps of twice the rate, then the finish in the next frame (one more when the float sum of
    // the steps falls a hair short of 1).
    EXPECT_GE(rest, 31);
    EXPECT_LE(rest, 32);
    // Without the blank name the list would begin with a "body:" entry.
    EXPECT_EQ(customer.calls, std::vector<std::string>{"finished"});
}

TEST_F(InteractionsTest, TheEatingCustomerSitsEatsShowsTheEmptyPlateAndLeavesOnlyOnceBack) {
    auto& seat = AddPoint<EatingInteraction>("Seat", {2, 0, 0});
    // Seat and chair face 90 degrees apart, so the checks on the forward vectors can tell which of
    // the two the customer is aligned with.
    seat.GetTransform().SetEulerAngles({0, 90, 0});
    Engine::SceneObject& chair = world.CreateObject("Chair", &seat.GetSceneObject());
    chair.GetTransform().SetPosition({2, 0.5f, 1});
    chair.GetTransform().SetEulerAngles({0, 180, 0});
    seat.eatingPosition = &chair;
    seat.interactionTime = 1;
    seat.animationName = "Eat";
    seat.handsAnimationName = "Fork";
    FakeCustomer& customer = AddCustomer({2, 0, 0});
    Step();

    seat.StartInteraction(customer);
    // The jump to the chair takes 0.5 s; the turn 0.3 s within it.
    Step(18);
    EXPECT_GT(glm::dot(customer.GetTransform().Forward(), chair.GetTransform().Forward()), 0.999f);
    EXPECT_TRUE(customer.calls.empty());
    const int frames = FramesUntilFinished(customer);
    // 0.5 s there, 1 s of eating, 0.5 s back, a frame each to notice the jumps' ends.
    EXPECT_GE(frames + 18, 120);
    EXPECT_LE(frames + 18, 124);

    const std::vector<std::string> expected{"body:Eat", "hands:Fork", "item:EmptyPlate", "body:Walk",
                                            "finished"};
    ASSERT_EQ(customer.calls, expected);
    const glm::vec3 chairPosition = chair.GetTransform().Position();
    const glm::vec3 seatPosition = seat.GetTransform().Position();
    // Eating starts only after the landing: the first call already comes from the chair.
    EXPECT_LT(glm::distance(customer.positions[0], chairPosition), 0.001f);
    EXPECT_LT(glm::distance(customer.positions[3], chairPosition), 0.001f)
        << "the walk and the empty plate come before the jump back";
    // The notification waits for the jump back, so the customer is on the floor again before it is
    // free to walk off.
    EXPECT_LT(glm::distance(customer.positions[4], seatPosition), 0.001f);
    EXPECT_GT(glm::dot(customer.GetTransform().Forward(), seat.GetTransform().Forward()), 0.999f);
}

TEST_F(InteractionsTest, ASharedTargetSwitchesOnWithTheFirstUserAndOffWithTheLast) {
    Engine::SceneObject& tableObject = world.CreateObject("Table", section);
    auto& table = tableObject.AddComponent<InteractableTarget>();
    std::vector<std::string> events;
    table.onActivated.Add("Table", "on", [&] { events.emplace_back("on"); });
    table.onDeactivated.Add("Table", "off", [&] { events.emplace_back("off"); });
    auto& left = AddPoint<DefaultInteraction>("Left seat");
    auto& right = AddPoint<DefaultInteraction>("Right seat");
    left.targetObject = &tableObject;
    right.targetObject = &tableObject;
    left.interactionTime = 1;
    // The right seat starts 30 frames later and takes twice as long, so the two uses overlap and
    // the left one ends first, at about frame 60 against 150.
    right.interactionTime = 2;
    FakeCustomer& first = AddCustomer();
    FakeCustomer& second = AddCustomer();
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"off"}) << "the target starts switched off";

    left.StartInteraction(first);
    EXPECT_EQ(events, (std::vector<std::string>{"off", "on"}));
    Step(30);
    right.StartInteraction(second);
    EXPECT_EQ(table.Users().size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"off", "on"})) << "a second user switches nothing";
    FramesUntilFinished(first);
    // The first customer has left the list, but the remaining user keeps the target switched on.
    EXPECT_EQ(table.Users(), std::vector<ICustomerInteractionController*>{&second});
    EXPECT_EQ(events, (std::vector<std::string>{"off", "on"}));
    FramesUntilFinished(second);
    EXPECT_TRUE(table.Users().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"off", "on", "off"}));
}

TEST_F(InteractionsTest, ACustomerDestroyedWhileInteractingFreesThePointAndLeavesTheTarget) {
    Engine::SceneObject& tableObject = world.CreateObject("Table", section);
    auto& table = tableObject.AddComponent<InteractableTarget>();
    int switchedOff = 0;
    table.onDeactivated.Add("Table", "off", [&] { ++switchedOff; });
    auto& seat = AddPoint<EatingInteraction>("Seat");
    seat.targetObject = &tableObject;
    seat.eatingPosition = &world.CreateObject("Chair", &seat.GetSceneObject());
    FakeCustomer& customer = AddCustomer();
    Step();
    seat.StartInteraction(customer);
    // 40 frames are about 0.67 s, past the 0.5 s jump to the chair.
    Step(40);
    world.Destroy(customer.GetSceneObject());
    // Nobody tells the seat that its customer is gone; it has a few frames to notice that itself
    // and let go of the table.
    Step(3);
    EXPECT_EQ(seat.Customer(), nullptr);
    EXPECT_TRUE(table.Users().empty());
    // One call comes from the target starting switched off, the other from losing its only user.
    EXPECT_EQ(switchedOff, 2);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(InteractionsTest, APointSwitchedOffWhileInUseFinishesTheInteractionAtOnce) {
    auto& shelf = AddPoint<DefaultInteraction>("Shelf");
    FakeCustomer& customer = AddCustomer();
    Step();
    shelf.StartInteraction(customer);
    Step(10);
    // The checks follow without a Step, so the notification and the release must happen inside
    // this call. Only 11 of about 120 steps were done.
    shelf.GetSceneObject().SetActive(false);
    EXPECT_EQ(customer.finished, 1);
    EXPECT_EQ(shelf.Customer(), nullptr);
    // Longer than the 2 s the interaction would have taken, so a second notification at its
    // regular end would show up.
    Step(200);
    EXPECT_EQ(customer.finished, 1);
}

} // namespace
} // namespace Larkspur::Market::Customers::Interactions
