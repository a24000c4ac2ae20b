// The navigation mesh built from floor and obstacle boxes: where an agent's centre may stand (the
// floors minus the obstacles, both shrunk by the agent radius), boxes turned about +Y, obstacles at
// different heights, and the builds that fail.
#include "engine/navigation/NavMeshBuilder.h"

#include "NavigationTestSupport.h"
#include "support/LogExpectations.h"

namespace NavigationTests {
namespace {

using Engine::LogLevel;
using Engine::NavMeshBuilder;
using Engine::NavMeshSource;

// A centre may stand at point when the mesh lies right under it (not merely near it).
bool IsWalkable(const Engine::NavigationSystem& navigation, const glm::vec3& point) {
    glm::vec3 onMesh;
    // The search box is tall but only 5 cm wide to each side, and the answer must also lie within
    // 1 mm sideways. A point 3 cm off the mesh edge is found by the search yet rejected, since the
    // mesh point returned is then 3 cm away. The height check allows for the mesh not following
    // the floor exactly.
    return navigation.SamplePosition(point, glm::vec3(0.05f, 1.0f, 0.05f), onMesh) &&
           HorizontalDistance(onMesh, point) < 1e-3f && std::abs(onMesh.y - point.y) < 0.2f;
}

struct WalkableCase {
    const char* where;
    glm::vec3 point;
    bool walkable;
};

class NavMeshBuilderTest : public NavigationFixture {};

TEST_F(NavMeshBuilderTest, FixtureMarketIsTheFloorsLessObstacleAndAgentRadius) {
    BuildMarket();
    // Boundaries lie kAgentRadius inside the floor edges and outside the obstacle; each case is at
    // least a cell and a half (0.2 m) from one.
    const WalkableCase cases[] = {
        {"open floor of room A", {-3.0f, 0.0f, -3.0f}, true},
        {"centre of the obstacle", {0.0f, 0.0f, 0.0f}, false},
        {"inside the radius around the obstacle", {1.1f, 0.0f, 0.0f}, false},
        {"just clear of the obstacle", {1.55f, 0.0f, 0.0f}, true},
        {"diagonally clear of the obstacle", {1.55f, 0.0f, 1.55f}, true},
        {"inside the radius of room A's wall", {-4.85f, 0.0f, 0.0f}, false},
        {"just clear of room A's wall", {-4.45f, 0.0f, 0.0f}, true},
        {"middle of the corridor", {8.0f, 0.0f, 0.0f}, true},
        {"corridor, near its wall", {8.0f, 0.0f, 0.9f}, false},
        {"corridor, just clear of its wall", {8.0f, 0.0f, 0.45f}, true},
        {"beside the corridor, between the rooms", {8.0f, 0.0f, 3.0f}, false},
        {"open floor of room B", {16.0f, 0.0f, 3.0f}, true},
        {"beyond room B", {22.0f, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWalkable(Navigation(), c.point), c.walkable) << c.where;
    }
    const auto& mesh = *Navigation().GetNavMesh();
    EXPECT_GT(mesh.PolygonCount(), 0);
    // The floors run from x = -5 to x = 21, so the mesh has to stop one agent radius short at both
    // ends. The tolerance of 0.2 m is the cell and a half spoken of above.
    EXPECT_NEAR(mesh.BoundsMin().x, -5.0f + kAgentRadius, 0.2f);
    EXPECT_NEAR(mesh.BoundsMax().x, 21.0f - kAgentRadius, 0.2f);
}

TEST_F(NavMeshBuilderTest, BoxesTurnAboutUpLikeTransforms) {
    // A 10 x 2 m strip and, on a second floor, a 4 x 1 m obstacle, both turned 45 degrees. A turn of
    // +45 degrees takes local +X to world (cos 45, 0, -sin 45), as Transform::EulerToQuat does.
    NavMeshSource source;
    // Sizes are full extents about the centre, so this strip reaches 5 m each way along its length
    // and 1 m across it, before the agent radius is taken off.
    source.floors.push_back({glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 2.0f), 45.0f});
    source.floors.push_back({glm::vec3(20.0f, 0.0f, 0.0f), glm::vec3(10.0f, 0.0f, 10.0f), 0.0f});
    source.obstacles.push_back({glm::vec3(20.0f, 0.5f, 0.0f), glm::vec3(4.0f, 1.0f, 1.0f), 45.0f});
    ASSERT_TRUE(Navigation().Build(source));

    // Takes a point in a box's own axes to the world through the same conversion that transforms
    // use, so a builder turning the other way fails the cases. For example, (3.5, 0) on the strip
    // becomes about (2.47, 0, -2.47); a strip turned by -45 degrees would not reach it.
    const auto local = [](float x, float z, const glm::vec3& origin) {
        const glm::quat turn = Engine::Transform::EulerToQuat(glm::vec3(0.0f, 45.0f, 0.0f));
        return origin + turn * glm::vec3(x, 0.0f, z);
    };
    const glm::vec3 strip(0.0f);
    const glm::vec3 box(20.0f, 0.0f, 0.0f);
    // Some points tell the turned shape from a simpler one. The point 3 m across the strip is at
    // about (2.12, 0, 2.12), inside the bounds of 4.24 m each way but 2 m beyond the strip's side.
    // The point 1.8 m along x from the obstacle's centre would be inside it unturned, but is 1.27
    // m from its long axis once turned.
    const WalkableCase cases[] = {
        {"strip, along its length", local(3.5f, 0.0f, strip), true},
        {"strip, other end", local(-3.5f, 0.3f, strip), true},
        {"strip, across its width (inside its axis-aligned bounds)", local(0.0f, 3.0f, strip), false},
        {"strip, the unturned strip's end", {3.5f, 0.0f, 0.0f}, false},
        {"obstacle, along its length", local(1.5f, 0.0f, box), false},
        {"obstacle, across its width", local(0.0f, 1.2f, box), true},
        {"obstacle, the unturned box's end", box + glm::vec3(1.8f, 0.0f, 0.0f), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWalkable(Navigation(), c.point), c.walkable) << c.where;
    }
}

TEST_F(NavMeshBuilderTest, ObstacleBlocksTheFloorsWhoseClearanceItReaches) {
    // Agent height 1.8 m by default; floors at 0.
    struct Case {
        const char* what;
        float bottom;
        float height;
        bool blocks;
    };
    // The clearance is the span from 0 to 1.8 m, and an obstacle blocks when its own span overlaps
    // it. The counter top fills 1.0 to 1.2 and blocks despite the gap below, while the sign starts
    // at 2.2 and the buried box ends at -2.
    const Case cases[] = {
        {"a shelf standing on the floor", 0.0f, 2.0f, true},
        {"a box sunk into the floor", -0.5f, 0.8f, true},
        {"a counter top with a 1 m gap under it", 1.0f, 0.2f, true},
        {"a sign hanging above head height", 2.2f, 0.5f, false},
        {"a box under the floor", -3.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        NavMeshSource source;
        source.floors.push_back({glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 10.0f), 0.0f});
        // A box is placed by its centre, so half the height is added to the bottom: the counter
        // top, from 1.0 and 0.2 high, is centred at 1.1.
        source.obstacles.push_back(
            {glm::vec3(0.0f, c.bottom + c.height * 0.5f, 0.0f), glm::vec3(2.0f, c.height, 2.0f), 0.0f});
        // Stops here on failure, because a failed build leaves the previous case's mesh in place
        // and the checks below would read that one.
        ASSERT_TRUE(Navigation().Build(source)) << c.what;
        EXPECT_EQ(!IsWalkable(Navigation(), glm::vec3(0.0f)), c.blocks) << c.what;
        // This point is outside the 2 x 2 m footprint, which shows that the obstacle blocks only
        // its surroundings and not the whole floor.
        EXPECT_TRUE(IsWalkable(Navigation(), glm::vec3(3.0f, 0.0f, 3.0f))) << c.what;
    }
}

TEST_F(NavMeshBuilderTest, FloorTopIsWalkedAtItsHeight) {
    NavMeshSource source;
    // Centred at 0.25 and 0.5 high, the box has its top at 0.5. The query below starts at y = 0,
    // so it has to find the surface half a metre above it.
    source.floors.push_back({glm::vec3(0.0f, 0.25f, 0.0f), glm::vec3(6.0f, 0.5f, 6.0f), 0.0f});
    ASSERT_TRUE(Navigation().Build(source));
    glm::vec3 onMesh;
    ASSERT_TRUE(Navigation().SamplePosition(glm::vec3(1.0f, 0.0f, 1.0f), onMesh));
    EXPECT_NEAR(onMesh.y, 0.5f, 0.02f);
}

TEST_F(NavMeshBuilderTest, FailedBuildsLogAnErrorAndKeepThePreviousMesh) {
    TestLog::ExpectError("Navigation mesh build failed");
    // A good mesh must be in place first, or keeping the previous one would only compare null with
    // null.
    BuildMarket();
    const auto previous = Navigation().GetNavMesh();
    struct Case {
        const char* what;
        NavMeshSource source;
        Engine::NavMeshBuildSettings settings;
    };
    Engine::NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    NavMeshSource flat;
    flat.floors.push_back({glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 5.0f), 0.0f});
    NavMeshSource covered;
    covered.floors.push_back({glm::vec3(0.0f), glm::vec3(4.0f, 0.0f, 4.0f), 0.0f});
    covered.obstacles.push_back({glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(5.0f, 2.0f, 5.0f), 0.0f});
    NavMeshSource narrow; // narrower than an agent
    narrow.floors.push_back({glm::vec3(0.0f), glm::vec3(4.0f, 0.0f, 0.4f), 0.0f});
    // The zero cell size is paired with the market that builds with default settings, so only the
    // setting can make it fail. The other cases use default settings with a bad source.
    const Case cases[] = {
        {"no floors", NavMeshSource{}, {}},
        {"a floor without area", flat, {}},
        {"a zero cell size", FixtureMarket(), zeroCell},
        {"an obstacle covering the floor", covered, {}},
        {"a floor narrower than an agent", narrow, {}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that an error logged by an earlier one cannot satisfy the
        // check below.
        world.GetLog().Clear();
        EXPECT_EQ(NavMeshBuilder::Build(c.source, c.settings), nullptr) << c.what;
        EXPECT_FALSE(Navigation().Build(c.source, c.settings)) << c.what;
        EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, "Navigation mesh build failed")) << c.what;
        // Compares the pointers, so a mesh rebuilt with the same contents would not pass for the
        // previous one.
        EXPECT_EQ(Navigation().GetNavMesh(), previous) << c.what;
    }
}

} // namespace
} // namespace NavigationTests
