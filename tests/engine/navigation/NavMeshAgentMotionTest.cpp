// How NavMeshAgent moves: speed and acceleration, turning towards the velocity, stopping and
// resuming, handing the transform to something else (UpdatePosition) and taking it back, agents
// avoiding each other, scaled time and parented agents.
#include "NavigationTestSupport.h"

#include <algorithm>

namespace NavigationTests {
namespace {

using Engine::NavMeshAgent;
using Engine::ObstacleAvoidanceType;

// Tests that set no speed or acceleration count on the agent's 3.5 m/s and 8 m/s^2; their waiting
// times and distances are worked out from these.
class NavMeshAgentMotionTest : public MarketFixture {
protected:
    // A straight 18 m walk from room A through the corridor into room B.
    NavMeshAgent& StraightWalker() {
        NavMeshAgent& agent = AddAgent("Walker", {2.0f, 0.0f, 0.0f});
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_TRUE(agent.SetDestination({20.0f, 0.0f, 0.0f}));
        return agent;
    }
};

TEST_F(NavMeshAgentMotionTest, SpeedUpToItsMaximumAtItsAcceleration) {
    struct Case {
        float speed;
        float acceleration;
    };
    // After 0.25 s these give 1, 2, 2 and 0.5 m/s: the first is capped by its speed, the others
    // are still gaining.
    const Case cases[] = {{1.0f, 8.0f}, {2.5f, 8.0f}, {5.0f, 8.0f}, {4.0f, 2.0f}};
    for (const auto& c : cases) {
        NavMeshAgent& agent = StraightWalker();
        agent.SetSpeed(c.speed);
        agent.SetAcceleration(c.acceleration);
        Step(); // plans and takes the first step
        // At 0.25 s the speed is acceleration x time unless the maximum is reached first.
        Step(kFramesPerSecond / 4 - 1);
        EXPECT_NEAR(glm::length(agent.Velocity()), std::min(c.speed, c.acceleration * 0.25f), 0.05f)
            << "speed " << c.speed << ", acceleration " << c.acceleration;
        // 2.25 s in all is enough for the slowest case, which needs 4 / 2 = 2 s to its maximum.
        // The fastest has covered less than 5 x 2.25 = 11.25 m of its 18 m by then, so it is not
        // yet braking for its end.
        Step(2 * kFramesPerSecond);
        EXPECT_NEAR(glm::length(agent.Velocity()), c.speed, 0.02f) << "speed " << c.speed;
        EXPECT_NEAR(agent.Velocity().x, c.speed, 0.02f) << "heads along the corridor";
        // A new maximum applies from the next navigation step.
        agent.SetSpeed(c.speed * 0.5f);
        Step(kFramesPerSecond);
        EXPECT_NEAR(glm::length(agent.Velocity()), c.speed * 0.5f, 0.02f) << "speed " << c.speed;
        // The next case's walker starts at the same point, so this one has to be gone or the two
        // would steer around each other.
        world.Destroy(agent.GetSceneObject());
        Step();
    }
}

TEST_F(NavMeshAgentMotionTest, TurnsTowardsItsVelocityAtItsAngularSpeed) {
    NavMeshAgent& agent = StraightWalker();
    agent.SetAngularSpeed(90.0f);
    agent.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f}); // facing -Z, walking +X
    float previous = YawDegrees(agent.GetTransform().Forward());
    float turned = 0.0f;
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
        Step();
        const float yaw = YawDegrees(agent.GetTransform().Forward());
        // The limit holds for each single frame, so a snap to the new heading fails here even if
        // the total turn comes out right.
        EXPECT_LE(AngleBetweenDegrees(yaw, previous), 90.0f * kFrame + 1e-3f) << "frame " << frame;
        // Sums unsigned angles. At 90 degrees per second the quarter turn takes the whole second
        // of this loop.
        turned += AngleBetweenDegrees(yaw, previous);
        previous = yaw;
    }
    // 90 degrees to turn, minus the frames before it starts moving.
    EXPECT_GT(turned, 80.0f);
    // Time to finish what the late start left over, before the facing is compared with the
    // velocity.
    Step(kFramesPerSecond / 2);
    EXPECT_LT(AngleBetweenDegrees(YawDegrees(agent.GetTransform().Forward()), YawDegrees(agent.Velocity())),
              2.0f);
    EXPECT_LT(std::abs(agent.GetTransform().Up().y - 1.0f), 1e-4f) << "stays upright";

    agent.SetUpdateRotation(false);
    ASSERT_TRUE(agent.SetDestination({16.0f, 0.0f, -4.0f}));
    // Compared exactly further down, without a tolerance: with rotation updates off, even a
    // rewrite that only rounds differently would count as a change.
    const glm::quat kept = agent.GetTransform().Rotation();
    Step(kFramesPerSecond);
    EXPECT_EQ(agent.GetTransform().Rotation(), kept);
}

TEST_F(NavMeshAgentMotionTest, StoppedAgentBrakesKeepsItsPathAndResumes) {
    NavMeshAgent& agent = StraightWalker();
    Step(kFramesPerSecond);
    agent.SetIsStopped(true);
    // Braking from 3.5 m/s at 8 m/s^2 takes about 0.44 s, so half a second is just enough.
    Step(kFramesPerSecond / 2);
    EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
    const glm::vec3 rest = agent.GetTransform().Position();
    // Read once the agent is at rest, since braking still shortens the path. An unchanged value a
    // second later shows that the path was kept and not planned again.
    const float remaining = agent.RemainingDistance();
    Step(kFramesPerSecond);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), rest), 1e-3f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_NEAR(agent.RemainingDistance(), remaining, 1e-3f);
    EXPECT_TRUE(agent.IsStanding());

    agent.SetIsStopped(false);
    // Checked before any step: clearing the stop ends the standing state at once, not at the next
    // frame.
    EXPECT_FALSE(agent.IsStanding());
    // StepUntil gives a positive frame count when the condition came true within the limit, so a
    // result that is not above 0 means the agent never arrived.
    ASSERT_GT(StepUntil([&] { return Arrived(agent); }, 20 * kFramesPerSecond), 0);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), {20.0f, 0.0f, 0.0f}), 0.1f);
}

TEST_F(NavMeshAgentMotionTest, AgentAtRestLeavesSteeringAndWalkersStillGoAroundIt) {
    // It rests right on the walker's straight line through room B.
    NavMeshAgent& stander = AddAgent("Queued", {15.0f, 0.0f, 0.0f});
    // A walk of 1 m, so that the agent comes to rest by arriving and not for want of a
    // destination.
    ASSERT_TRUE(stander.SetDestination({16.0f, 0.0f, 0.0f}));
    ASSERT_GT(StepUntil([&] { return stander.IsStanding(); }, 5 * kFramesPerSecond), 0);
    EXPECT_EQ(Navigation().StandingAgentCount(), 1);
    const glm::vec3 spot = stander.GetTransform().Position();
    EXPECT_LT(HorizontalDistance(spot, {16.0f, 0.0f, 0.0f}), 0.05f);
    EXPECT_EQ(stander.Velocity(), glm::vec3(0.0f));

    NavMeshAgent& walker = AddAgent("Walker", {12.0f, 0.0f, 0.0f});
    ASSERT_TRUE(walker.SetDestination({20.0f, 0.0f, 0.0f}));
    // Larger than any distance in the market, so the first frame measured replaces it.
    float closest = 1e9f;
    ASSERT_GT(StepUntil(
                  [&] {
                      // Asks for the same spot again every frame, as a queued customer does; this
                      // must not wake the resting agent.
                      EXPECT_TRUE(stander.SetDestination({16.0f, 0.0f, 0.0f}));
                      closest = std::min(closest, HorizontalDistance(walker.GetTransform().Position(),
                                                                     stander.GetTransform().Position()));
                      return Arrived(walker);
                  },
                  10 * kFramesPerSecond),
              0);
    EXPECT_GT(closest, 2.0f * kAgentRadius - 0.1f) << "walked through the resting agent";
    EXPECT_TRUE(stander.IsStanding());
    // Far tighter than the gap check above: the walker has to go round without shifting the
    // resting agent at all.
    EXPECT_LT(HorizontalDistance(stander.GetTransform().Position(), spot), 1e-4f);
    // Arrived is within 0.1 m; it comes to rest over the last few centimetres.
    EXPECT_GT(StepUntil([&] { return walker.IsStanding(); }, kFramesPerSecond), 0);
    EXPECT_EQ(Navigation().StandingAgentCount(), 2);

    // Given somewhere else to be, it walks again.
    ASSERT_TRUE(stander.SetDestination({16.0f, 0.0f, 4.0f}));
    // The new destination ends the rest at once, before a step has been taken.
    EXPECT_FALSE(stander.IsStanding());
    EXPECT_GT(StepUntil([&] { return Arrived(stander); }, 5 * kFramesPerSecond), 0);
    EXPECT_LT(HorizontalDistance(stander.GetTransform().Position(), {16.0f, 0.0f, 4.0f}), 0.1f);
}

TEST_F(NavMeshAgentMotionTest, AWalkerPressingIntoARestingAgentPushesItAsideAndBothRestAgain) {
    NavMeshAgent& stander = AddAgent("Queued", {15.0f, 0.0f, 0.0f});
    ASSERT_TRUE(stander.SetDestination({16.0f, 0.0f, 0.0f}));
    ASSERT_GT(StepUntil([&] { return stander.IsStanding(); }, 5 * kFramesPerSecond), 0);
    const glm::vec3 spot = stander.GetTransform().Position();

    // Its end just past the resting agent, the last stretch (walked straight) running through it.
    NavMeshAgent& walker = AddAgent("Walker", {13.0f, 0.0f, 0.0f});
    // The end lies 0.7 m past the resting agent's spot, a little more than the 0.6 m two radii of
    // 0.3 m take up, so both have room to rest.
    ASSERT_TRUE(walker.SetDestination({16.7f, 0.0f, 0.0f}));
    float pushed = 0.0f;
    bool woken = false;
    ASSERT_GT(StepUntil(
                  [&] {
                      // Latched, because the agent is standing again by the time the loop ends and
                      // a check made only then would miss that it woke. The largest push is kept
                      // for the same reason.
                      woken = woken || !stander.IsStanding();
                      pushed = std::max(pushed, HorizontalDistance(stander.GetTransform().Position(), spot));
                      // Waits for both, as the pushed agent still has to walk back after the
                      // walker has come to rest.
                      return walker.IsStanding() && stander.IsStanding();
                  },
                  10 * kFramesPerSecond),
              0);
    EXPECT_TRUE(woken) << "a resting agent pressed into walks again to be pushed";
    EXPECT_GT(pushed, 0.02f) << "the resting agent gave way";
    EXPECT_GT(HorizontalDistance(walker.GetTransform().Position(), stander.GetTransform().Position()),
              2.0f * kAgentRadius - 0.05f)
        << "they rest apart, not one inside the other";
    EXPECT_LT(HorizontalDistance(stander.GetTransform().Position(), spot), 0.05f) << "back at its spot";
}

TEST_F(NavMeshAgentMotionTest, WithoutUpdatePositionTheTransformIsLeftAloneThenFollowedFromWhereItWasMoved) {
    NavMeshAgent& agent = StraightWalker();
    Step(kFramesPerSecond / 2);
    agent.SetUpdatePosition(false);
    const glm::vec3 held = agent.GetTransform().Position();
    // NextPosition is where the crowd has the agent. It normally matches the transform, and the
    // two part once position updates are off.
    const glm::vec3 crowdBefore = agent.NextPosition();
    Step(kFramesPerSecond / 2);
    EXPECT_EQ(agent.GetTransform().Position(), held);
    // Half a second at 3.5 m/s is about 1.75 m, so 1 m leaves room for steering.
    EXPECT_GT(HorizontalDistance(agent.NextPosition(), crowdBefore), 1.0f) << "the crowd keeps simulating";

    // A tween carries the object elsewhere, then hands it back.
    const glm::vec3 moved(-3.0f, 0.0f, 3.5f);
    agent.GetTransform().SetPosition(moved);
    // Several frames, so that a late write from the still moving crowd agent would show in the
    // exact comparison.
    Step(10);
    EXPECT_EQ(agent.GetTransform().Position(), moved);
    agent.SetUpdatePosition(true);
    // Checked before a step: switching updates back on moves the crowd agent to the transform, not
    // the transform back to the crowd agent.
    EXPECT_LT(HorizontalDistance(agent.NextPosition(), moved), 1e-3f);
    EXPECT_TRUE(agent.PathPending()) << "planning again from the new place";
    Step();
    // The first step may cover one frame's walk at most; a jump back to where the crowd had
    // simulated the agent would be metres long.
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), moved), agent.Speed() * kFrame + 1e-3f);
    ASSERT_GT(StepUntil([&] { return Arrived(agent); }, 30 * kFramesPerSecond), 0);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), {20.0f, 0.0f, 0.0f}), 0.1f);
}

TEST_F(NavMeshAgentMotionTest, AgentsWalkingHeadOnPassWithoutOverlapping) {
    const ObstacleAvoidanceType qualities[] = {ObstacleAvoidanceType::LowQualityObstacleAvoidance,
                                               ObstacleAvoidanceType::MedQualityObstacleAvoidance,
                                               ObstacleAvoidanceType::GoodQualityObstacleAvoidance,
                                               ObstacleAvoidanceType::HighQualityObstacleAvoidance};
    for (const ObstacleAvoidanceType quality : qualities) {
        const int q = static_cast<int>(quality);
        // Along the same line across room A, north of the obstacle; radii of 0.3 and 0.25 m.
        const glm::vec3 westEnd(-4.0f, 0.0f, 3.0f);
        const glm::vec3 eastEnd(4.0f, 0.0f, 3.0f);
        NavMeshAgent& west = AddAgent("West", westEnd);
        NavMeshAgent& east = AddAgent("East", eastEnd);
        // Unequal radii show that each agent's own size counts: the gap must be 0.3 + 0.25 = 0.55
        // m, less 0.05 m of tolerance.
        east.SetRadius(0.25f);
        west.SetObstacleAvoidance(quality);
        east.SetObstacleAvoidance(quality);
        ASSERT_TRUE(west.SetDestination(eastEnd));
        // Each one's end is the other's start, so their straight lines coincide and without
        // avoidance the closest distance would drop to about zero.
        ASSERT_TRUE(east.SetDestination(westEnd));
        float closest = 1e9f;
        const int frames = StepUntil(
            [&] {
                // Sampled every frame, since an overlap happens only while they pass and is gone
                // by the time both have arrived.
                closest = std::min(closest, HorizontalDistance(west.GetTransform().Position(),
                                                               east.GetTransform().Position()));
                return Arrived(west) && Arrived(east);
            },
            20 * kFramesPerSecond);
        EXPECT_GT(frames, 0) << "both arrive, quality " << q;
        EXPECT_GE(closest, west.Radius() + east.Radius() - 0.05f) << "quality " << q;
        EXPECT_LT(HorizontalDistance(west.GetTransform().Position(), eastEnd), 0.1f) << "quality " << q;
        EXPECT_LT(HorizontalDistance(east.GetTransform().Position(), westEnd), 0.1f) << "quality " << q;
        // Both stand on the next pair's starting points, so they have to go before the next
        // quality is tried.
        world.Destroy(west.GetSceneObject());
        world.Destroy(east.GetSceneObject());
        Step();
    }
}

TEST_F(NavMeshAgentMotionTest, MovesOnScaledTime) {
    NavMeshAgent& agent = StraightWalker();
    // The distances below assume a constant 3.5 m/s, so the 0.44 s of speeding up must be over
    // first.
    Step(kFramesPerSecond); // at full speed
    struct Case {
        float timeScale;
        float expected; // metres in 10 frames
    };
    // The distance scales with time: ten frames at scale 2 cover what twenty cover at scale 1, and
    // none at scale 0. Zero has to stay last, because the check after the loop relies on time
    // still being stopped.
    const Case cases[] = {{1.0f, 3.5f * 10 * kFrame}, {2.0f, 7.0f * 10 * kFrame}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        world.GetTime().SetTimeScale(c.timeScale);
        const float before = agent.GetTransform().Position().x;
        Step(10);
        EXPECT_NEAR(agent.GetTransform().Position().x - before, c.expected, 0.01f) << "scale " << c.timeScale;
    }
    // Paths are planned while time stands still.
    ASSERT_TRUE(agent.SetDestination({16.0f, 0.0f, 4.0f}));
    Step();
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavMeshAgentMotionTest, AgentUnderAMovedParentWritesItsWorldPosition) {
    Engine::SceneObject& spawner = world.CreateObject("Spawner");
    // The offset and the quarter turn make local and world coordinates differ widely, so writing a
    // world position as a local one would put the agent metres from its target.
    spawner.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    spawner.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    NavMeshAgent& agent = AddAgent("Customer", {-3.0f, 0.0f, -3.0f}, &spawner);
    // The position given to AddAgent is a world position, with or without a parent.
    EXPECT_LT(HorizontalDistance(agent.NextPosition(), {-3.0f, 0.0f, -3.0f}), 1e-3f);
    const glm::vec3 target(16.0f, 0.0f, 3.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    ASSERT_GT(StepUntil([&] { return Arrived(agent); }, 30 * kFramesPerSecond), 0);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), target), 0.1f);
    // The crowd works in world space, so the transform's world position has to agree with it at
    // the end of the walk too.
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), agent.NextPosition()), 1e-3f);
}

} // namespace
} // namespace NavigationTests
