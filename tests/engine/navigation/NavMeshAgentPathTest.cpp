// NavMeshAgent destinations and the path queries customers poll: arrival, PathPending,
// RemainingDistance along the path, refused and snapped destinations, agents off the mesh,
// ResetPath, Warp and StoppingDistance.
#include "NavigationTestSupport.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace NavigationTests {
namespace {

using Engine::NavMeshAgent;
using Engine::NavMeshPathStatus;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class NavMeshAgentPathTest : public MarketFixture {};

TEST_F(NavMeshAgentPathTest, CrossesTheMarketAroundTheObstacleAndArrives) {
    struct Case {
        const char* route;
        glm::vec3 start;
        glm::vec3 target;
    };
    // The first runs through the obstacle as the crow flies; the second turns more often than the
    // four corners the crowd steers by, so its remaining distance includes the rest of the path.
    const Case cases[] = {
        {"across the obstacle to room B", {-4.0f, 0.0f, 0.0f}, {16.0f, 0.0f, 3.0f}},
        {"round the obstacle, through the corridor, to room B's corner",
         {-1.5f, 0.0f, -4.0f},
         {20.0f, 0.0f, -4.2f}},
    };
    for (const auto& c : cases) {
        NavMeshAgent& agent = AddAgent("Customer", c.start);
        ASSERT_TRUE(agent.SetDestination(c.target)) << c.route;
        EXPECT_LT(HorizontalDistance(agent.Destination(), c.target), 1e-3f) << c.route;
        Step();
        const float planned = agent.RemainingDistance();
        EXPECT_GT(planned, HorizontalDistance(c.start, c.target)) << c.route;

        // The agent's centre must keep its radius from the obstacle, and what it has walked plus
        // what remains stays the planned length (less the corners it cuts).
        float closestToObstacle = kInfinity;
        float walked = 0.0f;
        glm::vec3 previous = agent.GetTransform().Position();
        float worstMismatch = 0.0f;
        const int frames = StepUntil(
            [&] {
                const glm::vec3 p = agent.GetTransform().Position();
                const float outsideX = std::max(std::abs(p.x) - 1.0f, 0.0f);
                const float outsideZ = std::max(std::abs(p.z) - 1.0f, 0.0f);
                closestToObstacle = std::min(closestToObstacle, std::hypot(outsideX, outsideZ));
                walked += glm::length(p - previous);
                previous = p;
                worstMismatch =
                    std::max(worstMismatch, std::abs(walked + agent.RemainingDistance() - planned));
                return Arrived(agent);
            },
            30 * kFramesPerSecond);
        ASSERT_GT(frames, 0) << c.route << ": never arrived";
        EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), c.target), 0.1f) << c.route;
        EXPECT_GT(closestToObstacle, kAgentRadius - 0.1f) << c.route;
        EXPECT_LT(worstMismatch, 0.25f) << c.route;
        EXPECT_TRUE(agent.HasPath()) << c.route;
        EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathComplete) << c.route;
        world.Destroy(agent.GetSceneObject());
        Step();
    }
}

TEST_F(NavMeshAgentPathTest, PathIsPendingUntilPlannedThenRemainingDistanceShrinksAlongIt) {
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.0f, 0.0f});
    agent.SetSpeed(2.0f);
    // Straight across the obstacle: 8 m as the crow flies, about 8.6 m around the obstacle.
    ASSERT_TRUE(agent.SetDestination({4.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), kInfinity);

    ASSERT_GT(StepUntil([&] { return !agent.PathPending(); }, 10), 0);
    EXPECT_TRUE(agent.HasPath());
    const float planned = agent.RemainingDistance();
    EXPECT_GT(planned, 8.3f);
    EXPECT_LT(planned, 9.0f);

    // Walking at 2 m/s (reached after 0.25 s at 8 m/s^2): each frame shortens the path by at most a
    // frame's walk, and one second shortens it by about 1.75 m.
    std::vector<float> remaining{planned};
    Step();
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
        Step();
        remaining.push_back(agent.RemainingDistance());
        EXPECT_FALSE(agent.PathPending());
    }
    for (std::size_t i = 1; i < remaining.size(); ++i) {
        EXPECT_LE(remaining[i], remaining[i - 1] + 1e-3f) << "frame " << i;
        EXPECT_GE(remaining[i], remaining[i - 1] - 2.0f * kFrame - 0.02f) << "frame " << i;
    }
    const float walked = remaining.front() - remaining.back();
    EXPECT_GT(walked, 1.6f);
    EXPECT_LT(walked, 2.1f);
}

TEST_F(NavMeshAgentPathTest, DestinationsFarFromTheMeshAreRefusedAndTheWalkGoesOn) {
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.0f, -3.0f});
    const glm::vec3 target(16.0f, 0.0f, -3.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    Step();
    struct Case {
        const char* where;
        glm::vec3 point;
    };
    const Case cases[] = {
        {"far outside the market", {100.0f, 0.0f, 100.0f}},
        {"high above room A", {0.0f, 20.0f, -3.0f}},
        {"between the rooms, away from the corridor", {8.0f, 0.0f, 4.5f}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(agent.SetDestination(c.point)) << c.where;
        EXPECT_TRUE(agent.HasPath()) << c.where;
        EXPECT_FALSE(agent.PathPending()) << c.where;
        EXPECT_LT(HorizontalDistance(agent.Destination(), target), 1e-3f) << c.where;
    }
}

TEST_F(NavMeshAgentPathTest, DestinationsBeyondTheEdgeSnapToItAndAreReached) {
    // Points off the mesh but within the sampling extents snap to the nearest point of the mesh's
    // edge, where shelves' and desks' fronts are; agents must get all the way there, also with
    // another customer standing close by (which makes the crowd steer around it).
    struct Case {
        const char* where;
        glm::vec3 start;
        glm::vec3 target;
        glm::vec3 snapped;
        glm::vec3 bystander;
    };
    const Case cases[] = {
        {"inside the obstacle",
         {3.5f, 0.0f, 0.0f},
         {0.5f, 0.0f, 0.0f},
         {1.0f + kAgentRadius, 0.0f, 0.0f},
         {1.8f, 0.0f, 1.6f}},
        {"behind room A's wall",
         {-2.0f, 0.0f, -2.0f},
         {-6.0f, 0.0f, -2.0f},
         {-5.0f + kAgentRadius, 0.0f, -2.0f},
         {-4.2f, 0.0f, -3.2f}},
        {"behind the corridor's wall",
         {6.0f, 0.0f, 0.0f},
         {8.0f, 0.0f, 1.5f},
         {8.0f, 0.0f, 1.0f - kAgentRadius},
         {9.2f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        for (const bool withBystander : {false, true}) {
            NavMeshAgent& agent = AddAgent("Customer", c.start);
            NavMeshAgent* bystander = withBystander ? &AddAgent("Bystander", c.bystander) : nullptr;
            ASSERT_TRUE(agent.SetDestination(c.target)) << c.where;
            EXPECT_LT(HorizontalDistance(agent.Destination(), c.snapped), 0.2f) << c.where;
            EXPECT_GT(StepUntil([&] { return Arrived(agent); }, 10 * kFramesPerSecond), 0)
                << c.where << (withBystander ? ", with a bystander" : "");
            EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), agent.Destination()), 0.1f)
                << c.where;
            world.Destroy(agent.GetSceneObject());
            if (bystander) {
                world.Destroy(bystander->GetSceneObject());
            }
            Step();
        }
    }
}

TEST_F(NavMeshAgentPathTest, UnreachableDestinationGivesAPartialPathToTheNearestReachablePoint) {
    // An island of floor east of room B, not joined to the market.
    Engine::NavMeshSource source = FixtureMarket();
    source.floors.push_back({glm::vec3(30.0f, 0.0f, 0.0f), glm::vec3(6.0f, 0.0f, 6.0f), 0.0f});
    ASSERT_TRUE(Navigation().Build(source));
    NavMeshAgent& agent = AddAgent("Customer", {-3.0f, 0.0f, -3.0f});
    const glm::vec3 island(30.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.SetDestination(island));
    ASSERT_GT(StepUntil([&] { return !agent.PathPending(); }, 30), 0);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_TRUE(agent.HasPath());

    // It walks to room B's east edge (Detour picks the point of it nearest the island from the
    // polygon it reached), where the path ends; the remaining distance is to that end.
    ASSERT_GT(StepUntil([&] { return Arrived(agent); }, 30 * kFramesPerSecond), 0);
    const glm::vec3 end = agent.GetTransform().Position();
    EXPECT_NEAR(end.x, 21.0f - kAgentRadius, 0.2f);
    EXPECT_LT(HorizontalDistance(agent.Destination(), island), 1e-3f) << "the destination asked for";
    // The crowd keeps trying to re-plan towards the island; that is not a pending path.
    for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
        Step();
        EXPECT_FALSE(agent.PathPending()) << "frame " << frame;
        EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathPartial) << "frame " << frame;
    }
}

TEST_F(NavMeshAgentPathTest, AgentAwayFromTheMeshIsNotOnItAndRefusesDestinations) {
    NavMeshAgent& agent = AddAgent("Lost", {50.0f, 0.0f, 50.0f});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(world.GetLog().Contains(Engine::LogLevel::Warning, "too far from the navigation mesh"));
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.0f, -3.0f}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), kInfinity);
    EXPECT_EQ(Navigation().CrowdAgentCount(), 0);
    // It stays where it was put.
    Step(10);
    EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(50.0f, 0.0f, 50.0f));
}

TEST_F(NavMeshAgentPathTest, ResetPathBringsTheAgentToRest) {
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.0f, -3.0f});
    ASSERT_TRUE(agent.SetDestination({16.0f, 0.0f, -3.0f}));
    Step(kFramesPerSecond);
    ASSERT_GT(glm::length(agent.Velocity()), 1.0f);

    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathInvalid);
    // It brakes at its acceleration (3.5 m/s at 8 m/s^2: under half a second), then stays.
    Step(kFramesPerSecond / 2);
    EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
    const glm::vec3 rest = agent.GetTransform().Position();
    Step(kFramesPerSecond);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), rest), 1e-3f);
    EXPECT_LT(HorizontalDistance(agent.Destination(), rest), 1e-3f);
}

TEST_F(NavMeshAgentPathTest, SettingTheSameDestinationEveryFrameKeepsThePath) {
    // A queued customer sets its queue slot every frame.
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.0f, -3.0f});
    const glm::vec3 slot(14.0f, 0.0f, 2.0f);
    ASSERT_TRUE(agent.SetDestination(slot));
    Step();
    // The same point again is known without searching the mesh, walking and standing alike.
    const std::uint64_t searches = Navigation().NearestPolygonSearches();
    int pendingFrames = 0;
    const int frames = StepUntil(
        [&] {
            EXPECT_TRUE(agent.SetDestination(slot));
            pendingFrames += agent.PathPending() ? 1 : 0;
            return Arrived(agent) && agent.IsStanding();
        },
        30 * kFramesPerSecond);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(pendingFrames, 0);
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
        EXPECT_TRUE(agent.SetDestination(slot));
        Step();
    }
    EXPECT_TRUE(agent.IsStanding());
    EXPECT_EQ(Navigation().NearestPolygonSearches(), searches);

    // A point that moved is searched for once and walked to.
    ASSERT_TRUE(agent.SetDestination(slot + glm::vec3(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(Navigation().NearestPolygonSearches(), searches + 1);
    EXPECT_FALSE(agent.IsStanding());
    EXPECT_GT(StepUntil([&] { return Arrived(agent); }, 5 * kFramesPerSecond), 0);
}

TEST_F(NavMeshAgentPathTest, WarpMovesTheAgentAndKeepsItsDestination) {
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.0f, -3.0f});
    const glm::vec3 target(-4.0f, 0.0f, 3.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    Step(10);

    EXPECT_FALSE(agent.Warp({60.0f, 0.0f, 0.0f}));
    EXPECT_LT(agent.GetTransform().Position().x, -3.0f);

    const glm::vec3 roomB(16.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent.Warp(roomB));
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), roomB), 1e-3f);
    EXPECT_LT(HorizontalDistance(agent.NextPosition(), roomB), 1e-3f);
    EXPECT_EQ(glm::length(agent.Velocity()), 0.0f);
    EXPECT_LT(HorizontalDistance(agent.Destination(), target), 1e-3f);
    ASSERT_GT(StepUntil([&] { return Arrived(agent); }, 30 * kFramesPerSecond), 0);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), target), 0.1f);
}

TEST_F(NavMeshAgentPathTest, StoppingDistanceStopsShortAndKeepsThePath) {
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.0f, -3.0f});
    agent.SetStoppingDistance(2.0f);
    const glm::vec3 target(4.0f, 0.0f, -3.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    ASSERT_GT(StepUntil([&] { return agent.RemainingDistance() <= 2.0f; }, 10 * kFramesPerSecond), 0);
    // It brakes from 3.5 m/s at 8 m/s^2, about 0.8 m.
    Step(kFramesPerSecond);
    EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_LE(agent.RemainingDistance(), 2.0f);
    EXPECT_GT(agent.RemainingDistance(), 0.9f);

    // Without a stopping distance it walks the rest of the way.
    agent.SetStoppingDistance(0.0f);
    ASSERT_GT(StepUntil([&] { return Arrived(agent); }, 10 * kFramesPerSecond), 0);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), target), 0.1f);
}

} // namespace
} // namespace NavigationTests
