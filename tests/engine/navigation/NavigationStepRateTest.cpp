// The crowd stepped at a fixed rate (NavigationSystem::SetStepInterval): how often it steps for
// frames shorter and longer than the interval, walkers whose transforms move in every frame and
// arrive where and about when an every-frame crowd has them, and paths asked for between steps.
#include "NavigationTestSupport.h"

#include <cmath>
#include <vector>

namespace NavigationTests {
namespace {

using Engine::NavMeshAgent;

constexpr float kThirtyHertz = 1.0f / 30.0f;

class NavigationStepRateTest : public MarketFixture {};

// A world of its own, for comparing step rates: the fixture market's mesh, the crowd stepped at
// interval, and one agent standing at position.
struct LoneWalker {
    LoneWalker(float interval, const glm::vec3& position)
        : navigation(world.GetSystem<Engine::NavigationSystem>()) {
        world.GetLog().SetEcho(false);
        EXPECT_TRUE(navigation.Build(FixtureMarket()));
        navigation.SetStepInterval(interval);
        Engine::SceneObject& object = world.CreateObject("Walker");
        object.GetTransform().SetPosition(position);
        agent = &object.AddComponent<NavMeshAgent>();
    }
    Engine::Transform& GetTransform() { return agent->GetTransform(); }
    float Yaw() { return YawDegrees(GetTransform().Forward()); }

    Engine::World world;
    Engine::NavigationSystem& navigation;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavigationStepRateTest, CrowdStepsOnceTheIntervalHasGathered) {
    struct Case {
        const char* what;
        float interval;
        float frame;
        int frames;
        std::uint64_t steps;
    };
    const Case cases[] = {
        {"every frame by default", 0.0f, 1.0f / 60.0f, 60, 60},
        {"60 Hz frames at 30 Hz", kThirtyHertz, 1.0f / 60.0f, 60, 30},
        {"144 Hz frames at 30 Hz: every fifth frame", kThirtyHertz, 1.0f / 144.0f, 144, 28},
        {"frames as long as the interval", kThirtyHertz, kThirtyHertz, 30, 30},
        {"frames longer than the interval", kThirtyHertz, 0.05f, 20, 20},
        {"frames of no time still plan", kThirtyHertz, 0.0f, 10, 10},
    };
    for (const Case& c : cases) {
        // One walker on a long way: an empty crowd is a small one, which steps every frame.
        LoneWalker local(c.interval, {-4.0f, 0.0f, 4.0f});
        ASSERT_TRUE(local.agent->SetDestination({20.0f, 0.0f, -3.0f}));
        const std::uint64_t before = local.navigation.CrowdSteps();
        for (int i = 0; i < c.frames; ++i) {
            local.world.Step(c.frame);
        }
        EXPECT_EQ(local.navigation.CrowdSteps() - before, c.steps) << c.what;
    }
}

TEST_F(NavigationStepRateTest, NegativeIntervalStepsEveryFrame) {
    Navigation().SetStepInterval(-1.0f);
    EXPECT_EQ(Navigation().StepInterval(), 0.0f);
}

TEST_F(NavigationStepRateTest, SmallCrowdStepsEveryFrameUntilItGrows) {
    Navigation().SetStepInterval(kThirtyHertz);
    Navigation().SetSmallCrowd(2);
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 3; ++i) {
        walkers.push_back(
            &AddAgent("Walker " + std::to_string(i), {-4.0f, 0.0f, -4.0f + 2.0f * static_cast<float>(i)}));
    }
    // Two walk: every frame steps.
    ASSERT_TRUE(walkers[0]->SetDestination({20.0f, 0.0f, -3.0f}));
    ASSERT_TRUE(walkers[1]->SetDestination({20.0f, 0.0f, 0.0f}));
    Step(2);
    ASSERT_EQ(Navigation().WalkingAgentCount(), 2) << "the third one rests";
    std::uint64_t before = Navigation().CrowdSteps();
    Step(10);
    EXPECT_EQ(Navigation().CrowdSteps() - before, 10u);
    // A third walker: the crowd is no longer small, and steps at its interval.
    ASSERT_TRUE(walkers[2]->SetDestination({20.0f, 0.0f, 3.0f}));
    Step(2);
    before = Navigation().CrowdSteps();
    Step(10);
    EXPECT_EQ(Navigation().CrowdSteps() - before, 5u);
}

// Walks a lone agent from room A through the corridor to room B, returning its transform's
// position at every frame.
std::vector<glm::vec3> Walk(float interval, int frames) {
    LoneWalker local(interval, {-4.0f, 0.0f, 4.0f});
    EXPECT_TRUE(local.agent->SetDestination({20.0f, 0.0f, -3.0f}));
    std::vector<glm::vec3> path;
    for (int i = 0; i < frames; ++i) {
        local.world.Step(kFrame);
        path.push_back(local.GetTransform().Position());
    }
    EXPECT_TRUE(Arrived(*local.agent)) << "interval " << interval;
    return path;
}

TEST_F(NavigationStepRateTest, WalkerMovesEveryFrameAndKeepsToTheEveryFrameWalk) {
    const int frames = 15 * kFramesPerSecond;
    const std::vector<glm::vec3> everyFrame = Walk(0.0f, frames);
    const std::vector<glm::vec3> fixedRate = Walk(kThirtyHertz, frames);
    float farthest = 0.0f;
    int stillFrames = 0;
    for (int i = 1; i < frames; ++i) {
        farthest = std::max(farthest, HorizontalDistance(everyFrame[static_cast<std::size_t>(i)],
                                                         fixedRate[static_cast<std::size_t>(i)]));
        const bool walking = HorizontalDistance(everyFrame[static_cast<std::size_t>(i)],
                                                everyFrame[static_cast<std::size_t>(i - 1)]) > 0.01f;
        const bool moved = HorizontalDistance(fixedRate[static_cast<std::size_t>(i)],
                                              fixedRate[static_cast<std::size_t>(i - 1)]) > 0.0f;
        stillFrames += walking && !moved ? 1 : 0;
    }
    EXPECT_EQ(stillFrames, 0) << "a walker's transform held still between crowd steps";
    EXPECT_LT(farthest, 0.15f) << "the fixed-rate walk strays from the every-frame one";
    EXPECT_LT(HorizontalDistance(fixedRate.back(), {20.0f, 0.0f, -3.0f}), 0.05f);
}

// Turning goes by the frame whatever the step rate: the turn towards the velocity goes on in the
// frames between steps, never more than the angular speed allows in a frame, and ends as it does
// in an every-frame crowd.
TEST_F(NavigationStepRateTest, WalkerTurnsInEveryFrameBetweenSteps) {
    const float kFifteenHertz = 1.0f / 15.0f;
    std::vector<float> finals;
    for (const float interval : {0.0f, kFifteenHertz}) {
        LoneWalker local(interval, {2.0f, 0.0f, 0.0f});
        local.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f}); // facing -Z, walking +X
        local.agent->SetAngularSpeed(90.0f);
        ASSERT_TRUE(local.agent->SetDestination({20.0f, 0.0f, 0.0f}));
        // Under way: the turn starts once the agent has speed.
        const float facing = local.Yaw();
        for (int frame = 0; frame < kFramesPerSecond && local.Yaw() == facing; ++frame) {
            local.world.Step(kFrame);
        }
        float previous = local.Yaw();
        int heldFrames = 0;
        for (int frame = 0; frame < kFramesPerSecond / 2; ++frame) {
            local.world.Step(kFrame);
            const float turned = AngleBetweenDegrees(local.Yaw(), previous);
            EXPECT_LE(turned, 90.0f * kFrame + 1e-3f) << "interval " << interval << ", frame " << frame;
            heldFrames += turned < 1e-3f ? 1 : 0;
            previous = local.Yaw();
        }
        EXPECT_EQ(heldFrames, 0) << "interval " << interval << ": frames that did not turn mid-turn";
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            local.world.Step(kFrame);
        }
        finals.push_back(local.Yaw());
    }
    EXPECT_NEAR(finals[0], 90.0f, 1.0f) << "faces along the corridor";
    EXPECT_NEAR(finals[1], finals[0], 1.0f);
}

// Something else turning a walker in the middle of a turn (game code facing it somewhere) is where
// the turn goes on from, not undone by the turn in hand.
TEST_F(NavigationStepRateTest, WalkerTurnedMidTurnTurnsOnFromThere) {
    Navigation().SetStepInterval(1.0f / 15.0f);
    NavMeshAgent& agent = AddAgent("Walker", {2.0f, 0.0f, 0.0f});
    agent.SetAngularSpeed(90.0f);
    ASSERT_TRUE(agent.SetDestination({20.0f, 0.0f, 0.0f})); // along +X: a heading of 90 degrees
    Engine::Transform& transform = agent.GetTransform();
    const auto yaw = [&] { return YawDegrees(transform.Forward()); };
    Step(2 * kFramesPerSecond);
    ASSERT_NEAR(yaw(), 90.0f, 1.0f);
    // Faced the other way: a turn of a second or two begins at the next step.
    transform.SetEulerAngles({0.0f, -90.0f, 0.0f});
    Step(kFramesPerSecond / 4);
    for (std::uint64_t steps = Navigation().CrowdSteps(); Navigation().CrowdSteps() == steps;) {
        Step();
    }
    // Right after a step, mid-turn, turned elsewhere: the frames after it go on from there.
    transform.SetEulerAngles({0.0f, 170.0f, 0.0f});
    float previous = yaw();
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        EXPECT_LE(AngleBetweenDegrees(yaw(), previous), 90.0f * kFrame + 1e-3f) << "frame " << frame;
        previous = yaw();
    }
}

// Game code waits for a walker to come within a few centimetres of its destination. At any step
// rate that happens when it does in an every-frame crowd, within a frame or two, and the walker's
// transform does not run ahead of the crowd towards the end.
TEST_F(NavigationStepRateTest, WalkersArriveWhenAnEveryFrameCrowdHasThemArrive) {
    constexpr float kReached = 0.1f;
    // The frame in which the walker comes within reach, and in closest how near the end its
    // transform was carried while still on its way.
    const auto arrival = [](float interval, float speed, float& closest) {
        LoneWalker local(interval, {-4.0f, 0.0f, 4.0f});
        local.agent->SetSpeed(speed);
        const glm::vec3 destination{4.0f, 0.0f, 4.0f};
        EXPECT_TRUE(local.agent->SetDestination(destination));
        closest = 1e9f;
        for (int frame = 0; frame < 20 * kFramesPerSecond; ++frame) {
            local.world.Step(kFrame);
            if (frame > 0 && !local.agent->PathPending() && local.agent->RemainingDistance() < kReached) {
                return frame;
            }
            closest = std::min(closest, HorizontalDistance(local.GetTransform().Position(), destination));
        }
        return -1;
    };
    for (const float speed : {1.5f, 3.5f, 7.0f}) {
        float closest = 0.0f;
        const int everyFrame = arrival(0.0f, speed, closest);
        ASSERT_GT(everyFrame, 0) << "speed " << speed;
        for (const float interval : {1.0f / 30.0f, 1.0f / 20.0f, 1.0f / 15.0f}) {
            const int fixedRate = arrival(interval, speed, closest);
            EXPECT_NEAR(fixedRate, everyFrame, 2) << "speed " << speed << ", interval " << interval;
            EXPECT_GT(closest, kReached * 0.5f) << "speed " << speed << ", interval " << interval;
        }
    }
}

TEST_F(NavigationStepRateTest, RemainingDistanceShrinksBetweenSteps) {
    Navigation().SetStepInterval(kThirtyHertz);
    NavMeshAgent& agent = AddAgent("Walker", {-4.0f, 0.0f, 4.0f});
    ASSERT_TRUE(agent.SetDestination({4.0f, 0.0f, 4.0f}));
    Step(30);
    ASSERT_GT(glm::length(agent.Velocity()), 1.0f);
    // Frame by frame, steps and carried frames alike, the distance left falls by what was walked.
    float previous = agent.RemainingDistance();
    glm::vec3 where = agent.GetTransform().Position();
    for (int i = 0; i < 6; ++i) {
        Step();
        const float remaining = agent.RemainingDistance();
        const float walked = HorizontalDistance(agent.GetTransform().Position(), where);
        EXPECT_GT(walked, 0.01f) << "frame " << i;
        EXPECT_NEAR(previous - remaining, walked, 0.01f) << "frame " << i;
        previous = remaining;
        where = agent.GetTransform().Position();
    }
}

TEST_F(NavigationStepRateTest, PathAskedBetweenStepsIsPlannedInTheNextStep) {
    Navigation().SetStepInterval(kThirtyHertz);
    NavMeshAgent& agent = AddAgent("Walker", {-4.0f, 0.0f, 4.0f});
    Step(3); // the crowd stepped in frames 2 and 4: the next frame is a carried one
    ASSERT_TRUE(agent.SetDestination({20.0f, 0.0f, -3.0f}));
    EXPECT_TRUE(agent.PathPending());
    const int frames = StepUntil([&] { return !agent.PathPending(); }, 10);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 2);
    EXPECT_TRUE(agent.HasPath());
}

} // namespace
} // namespace NavigationTests
