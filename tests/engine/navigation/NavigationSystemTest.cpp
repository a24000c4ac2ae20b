// The NavigationSystem's crowd membership (agents join when enabled, leave when disabled or
// destroyed, wait for a mesh, are refused when the crowd is full), meshes replaced under walking
// agents, and meshes built from the scene's floor and obstacle components.
#include "NavigationTestSupport.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshFloor.h"
#include "engine/navigation/NavMeshObstacleBox.h"

#include <string_view>
#include <vector>

namespace NavigationTests {
namespace {

using Engine::NavigationSystem;
using Engine::NavMeshAgent;

// The fixture starts without a mesh, so each test builds or sets its own, and may add agents
// before that.
class NavigationSystemTest : public NavigationFixture {};

TEST_F(NavigationSystemTest, DisabledAgentLeavesTheCrowdAndStopsBlockingTheWay) {
    BuildMarket();
    NavMeshAgent& walker = AddAgent("Walker", {2.0f, 0.0f, 0.0f});
    // Standing in the middle of the corridor, which leaves too little room to pass it.
    NavMeshAgent& blocker = AddAgent("Blocker", {8.0f, 0.0f, 0.0f});
    EXPECT_EQ(Navigation().CrowdAgentCount(), 2);

    // Leaving takes effect at once: the counts are checked with no frame stepped in between.
    blocker.GetSceneObject().SetActive(false);
    EXPECT_EQ(Navigation().CrowdAgentCount(), 1);
    EXPECT_EQ(Navigation().RegisteredAgentCount(), 1u);
    EXPECT_FALSE(blocker.IsOnNavMesh());
    EXPECT_FALSE(blocker.SetDestination({16.0f, 0.0f, 0.0f}));

    ASSERT_TRUE(walker.SetDestination({16.0f, 0.0f, 0.0f}));
    // Starts far above any distance in the market, so the first frame's measurement replaces it.
    float closest = 1e9f;
    ASSERT_GT(StepUntil(
                  [&] {
                      // The condition also serves as a probe: each time it is checked it keeps the
                      // smallest distance between the two agents, so the closest pass is known
                      // once the walker arrives.
                      closest = std::min(closest, HorizontalDistance(walker.GetTransform().Position(),
                                                                     blocker.GetTransform().Position()));
                      return Arrived(walker);
                  },
                  20 * kFramesPerSecond),
              0);
    // An agent still in the crowd would make the walker steer around it or stop short, so a pass
    // within 10 cm of its centre shows that it no longer counts as being in the way.
    EXPECT_LT(closest, 0.1f) << "walked straight through where the disabled agent stands";
    // The disabled agent's transform must not be pushed aside by the one walking through it.
    EXPECT_LT(HorizontalDistance(blocker.GetTransform().Position(), {8.0f, 0.0f, 0.0f}), 1e-4f);

    // Enabled again, it joins where its transform is, with no destination.
    blocker.GetSceneObject().SetActive(true);
    EXPECT_EQ(Navigation().CrowdAgentCount(), 2);
    EXPECT_TRUE(blocker.IsOnNavMesh());
    EXPECT_FALSE(blocker.HasPath());
    EXPECT_LT(HorizontalDistance(blocker.NextPosition(), {8.0f, 0.0f, 0.0f}), 1e-3f);
}

TEST_F(NavigationSystemTest, DestroyedAgentLeavesAtTheEndOfTheFrame) {
    BuildMarket();
    NavMeshAgent& agent = AddAgent("Customer", {-3.0f, 0.0f, -3.0f});
    AddAgent("Other", {-3.0f, 0.0f, 3.0f});
    ASSERT_TRUE(agent.SetDestination({16.0f, 0.0f, 0.0f}));
    // Destruction is deferred: the agent is still counted right after this call and is gone only
    // after the next step. The agent reference must not be used after that step.
    world.Destroy(agent.GetSceneObject());
    EXPECT_EQ(Navigation().CrowdAgentCount(), 2);
    Step();
    EXPECT_EQ(Navigation().CrowdAgentCount(), 1);
    EXPECT_EQ(Navigation().RegisteredAgentCount(), 1u);
}

// Counts the warnings containing text in the whole log, entries from earlier in the test included.
// Entries of other levels are skipped even when the text matches.
int CountWarnings(Engine::World& world, std::string_view text) {
    int count = 0;
    for (const Engine::LogEntry& entry : world.GetLog().Entries()) {
        count +=
            entry.level == Engine::LogLevel::Warning && entry.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Agents on a 0.5 m grid filling room B (up to 266 of them).
glm::vec3 GridPlace(int i) {
    // Columns run along x in rows of 19, and the integer division picks the row before the
    // conversion to float. For example, i = 20 is column 1 of row 1, at (12.0, 0, -4.0).
    return {11.5f + static_cast<float>(i % 19) * 0.5f, 0.0f, -4.5f + static_cast<float>(i / 19) * 0.5f};
}

TEST_F(NavigationSystemTest, CrowdGrowsPastItsFirstCapacityAndAgentsKeepWalking) {
    BuildMarket();
    // This walk stays in room A while the new agents are placed in room B, so they do not get in
    // its way.
    NavMeshAgent& walker = AddAgent("Walker", {-4.0f, 0.0f, 4.5f});
    ASSERT_TRUE(walker.SetDestination({4.0f, 0.0f, -4.5f}));
    // Half a second or so of walking lets the path be planned and the agent gain speed, so there
    // is a state worth carrying over.
    Step(30);
    ASSERT_TRUE(walker.HasPath());
    // Distance and velocity are read here and compared after the crowd has grown. No frame is
    // stepped in between, which is why the comparisons can ask for the same values rather than
    // near ones.
    const float before = walker.RemainingDistance();
    const glm::vec3 velocity = walker.Velocity();
    ASSERT_GT(glm::length(velocity), 1.0f);

    std::vector<NavMeshAgent*> agents;
    // With the walker already in, adding a full first capacity of agents makes one more than fits,
    // so the crowd has to grow during this loop.
    for (int i = 0; i < NavigationSystem::kInitialCrowdCapacity; ++i) {
        agents.push_back(&AddAgent("Customer " + std::to_string(i), GridPlace(i)));
    }
    EXPECT_GT(Navigation().CrowdCapacity(), NavigationSystem::kInitialCrowdCapacity);
    EXPECT_EQ(Navigation().CrowdAgentCount(), NavigationSystem::kInitialCrowdCapacity + 1);
    for (const NavMeshAgent* agent : agents) {
        EXPECT_TRUE(agent->IsOnNavMesh());
    }
    // The walker moved to the bigger crowd mid-walk: same path, same speed, nothing to plan again.
    EXPECT_TRUE(walker.HasPath());
    EXPECT_FALSE(walker.PathPending());
    EXPECT_FLOAT_EQ(walker.RemainingDistance(), before);
    EXPECT_EQ(walker.Velocity(), velocity);
    EXPECT_EQ(CountWarnings(world, "could not join the crowd"), 0);
    // Arriving shows that the path carried over can still be followed, not merely reported.
    EXPECT_GT(StepUntil([&] { return Arrived(walker); }, 30 * kFramesPerSecond), 0);
}

TEST_F(NavigationSystemTest, CrowdAtItsLimitRefusesAgentsWithOneWarningUntilAPlaceIsFree) {
    BuildMarket();
    // The limit is set before any agent joins, so the three below fill the crowd exactly.
    Navigation().SetCrowdCapacityLimit(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        agents.push_back(&AddAgent("Customer " + std::to_string(i), GridPlace(i)));
    }
    EXPECT_FALSE(Navigation().HasRoomInCrowd());
    NavMeshAgent& extra = AddAgent("Extra", {-3.0f, 0.0f, -3.0f});
    NavMeshAgent& another = AddAgent("Another", {-3.0f, 0.0f, 3.0f});
    EXPECT_FALSE(extra.IsOnNavMesh());
    EXPECT_TRUE(extra.IsRefusedByCrowd());
    EXPECT_TRUE(another.IsRefusedByCrowd());
    // Two agents were refused, but the warning is given once rather than once per agent.
    EXPECT_EQ(CountWarnings(world, "could not join the crowd"), 1);
    EXPECT_EQ(Navigation().CrowdAgentCount(), 3);

    // Disabling a member frees its place at once. The refused agent is then turned off and on to
    // make it join anew, which also clears its refused state.
    agents.front()->GetSceneObject().SetActive(false);
    EXPECT_TRUE(Navigation().HasRoomInCrowd());
    extra.GetSceneObject().SetActive(false);
    extra.GetSceneObject().SetActive(true);
    EXPECT_TRUE(extra.IsOnNavMesh());
    EXPECT_FALSE(extra.IsRefusedByCrowd());
    // Accepting a destination shows that the agent is a working member, not just no longer marked
    // as refused.
    EXPECT_TRUE(extra.SetDestination({18.0f, 0.0f, 3.0f}));
}

TEST_F(NavigationSystemTest, AgentsWaitForAMeshAndKeepWalkingWhenItIsReplaced) {
    // Placed 0.3 m above the floor, so that being snapped down when the mesh arrives can be seen.
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.3f, -3.0f});
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({16.0f, 0.0f, 3.0f}));
    Step(); // no mesh: nothing to do

    BuildMarket();
    // Setting a mesh places the waiting agents right away, without a step in between.
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.GetTransform().Position().y, 0.0f, 0.02f) << "snapped onto the floor";
    const glm::vec3 target(16.0f, 0.0f, 3.0f);
    ASSERT_TRUE(agent.SetDestination(target));
    Step(kFramesPerSecond);
    // Simply where the agent is after a second of walking, used to check that the new mesh does
    // not move it back to its start or on to its destination.
    const glm::vec3 halfway = agent.GetTransform().Position();

    // A new mesh of the same market (as after a scene change): the agent is placed again where it
    // stands and walks on to the same destination.
    BuildMarket();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(HorizontalDistance(agent.NextPosition(), halfway), 1e-3f);
    EXPECT_LT(HorizontalDistance(agent.Destination(), target), 1e-3f);
    ASSERT_GT(StepUntil([&] { return Arrived(agent); }, 30 * kFramesPerSecond), 0);
    EXPECT_LT(HorizontalDistance(agent.GetTransform().Position(), target), 0.1f);

    // Without a mesh the agent is off it until another one comes.
    Navigation().SetNavMesh(nullptr);
    EXPECT_FALSE(agent.IsOnNavMesh());
    // The agent is still enabled, but without a mesh it is no longer counted in the crowd.
    EXPECT_EQ(Navigation().CrowdAgentCount(), 0);
    EXPECT_FALSE(agent.SetDestination({-4.0f, 0.0f, -3.0f}));
    glm::vec3 unused;
    // Sampling without a mesh has to report failure, so callers may ask at any time.
    EXPECT_FALSE(Navigation().SamplePosition(glm::vec3(0.0f), unused));
}

TEST_F(NavigationSystemTest, OneMeshServesSeveralWorlds) {
    const auto mesh = Engine::NavMeshBuilder::Build(FixtureMarket());
    ASSERT_NE(mesh, nullptr);
    // The fixture steps only its own world, so this one has to be stepped by hand below.
    Engine::World other;
    other.GetLog().SetEcho(false);
    Engine::SceneObject& otherObject = other.CreateObject("Customer");
    otherObject.GetTransform().SetPosition({16.0f, 0.0f, 3.0f});
    NavMeshAgent& otherAgent = otherObject.AddComponent<NavMeshAgent>();
    // Here the agent exists before the mesh is set, while in the fixture's world the mesh comes
    // first. Both orders must leave an agent that can take a destination.
    other.GetSystem<NavigationSystem>().SetNavMesh(mesh);
    ASSERT_TRUE(otherAgent.SetDestination({-4.0f, 0.0f, 3.0f}));

    Navigation().SetNavMesh(mesh);
    NavMeshAgent& agent = AddAgent("Customer", {-4.0f, 0.0f, 3.0f});
    ASSERT_TRUE(agent.SetDestination({16.0f, 0.0f, 3.0f}));
    ASSERT_GT(StepUntil(
                  [&] {
                      // Stepping the second world inside the condition keeps the two walking side
                      // by side, so both crowds use the shared mesh during the same stretch of
                      // time.
                      other.Step(kFrame);
                      return Arrived(agent) && Arrived(otherAgent);
                  },
                  30 * kFramesPerSecond),
              0);
    EXPECT_EQ(Navigation().CrowdAgentCount(), 1) << "each world has its own crowd";
}

TEST_F(NavigationSystemTest, BuildFromSceneGathersActiveFloorsAndObstaclesWithTheirWorldPlacement) {
    // A market root moved and turned; its floor is scaled, its shelf turned further.
    Engine::SceneObject& market = world.CreateObject("Market");
    market.GetTransform().SetPosition({5.0f, 0.0f, 5.0f});
    market.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    Engine::SceneObject& floorObject = world.CreateObject("Floor", &market);
    // Only x is scaled, so a collector that ignored scale would leave the floor reaching 2.5 m
    // from its centre instead of 5 m.
    floorObject.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto& floor = floorObject.AddComponent<Engine::NavMeshFloor>();
    floor.size = {5.0f, 0.0f, 6.0f}; // 10 x 6 m once scaled
    Engine::SceneObject& shelfObject = world.CreateObject("Shelf", &market);
    shelfObject.GetTransform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    // Turns add up through the parent: 30 degrees for the market and 90 for the shelf give the 120
    // expected below.
    shelfObject.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto& shelf = shelfObject.AddComponent<Engine::NavMeshObstacleBox>();
    // The centre is an offset from the object. At 1 m up and 2 m high, the box stands on the
    // floor.
    shelf.center = {0.0f, 1.0f, 0.0f};
    shelf.size = {4.0f, 2.0f, 1.0f}; // 4 m along the market's local z once turned

    // Ignored: a floor on an inactive object and a disabled obstacle component.
    Engine::SceneObject& closed = world.CreateObject("Closed", &market);
    // Far enough along the market's x axis to be apart from the other floor: if it were collected,
    // it would be an island of its own from 17 to 23 m.
    closed.GetTransform().SetLocalPosition({20.0f, 0.0f, 0.0f});
    closed.AddComponent<Engine::NavMeshFloor>().size = {6.0f, 0.0f, 6.0f};
    closed.SetActive(false);
    Engine::SceneObject& removed = world.CreateObject("Removed", &market);
    // Placed on the active floor, so that wrongly collecting this obstacle would block a spot that
    // is checked below.
    removed.GetTransform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    auto& removedBox = removed.AddComponent<Engine::NavMeshObstacleBox>();
    removedBox.SetEnabled(false);

    // The collected source is checked before anything is built, so a mistake in gathering
    // placements shows apart from one in building the mesh.
    const Engine::NavMeshSource source = Navigation().CollectSceneSource();
    ASSERT_EQ(source.floors.size(), 1u);
    ASSERT_EQ(source.obstacles.size(), 1u);
    EXPECT_NEAR(source.floors[0].size.x, 10.0f, 1e-4f);
    EXPECT_NEAR(source.floors[0].yawDegrees, 30.0f, 1e-3f);
    EXPECT_NEAR(source.obstacles[0].yawDegrees, 120.0f, 1e-3f);
    EXPECT_NEAR(source.obstacles[0].position.y, 1.0f, 1e-4f);

    ASSERT_TRUE(Navigation().BuildFromScene());
    // Takes a point on the market's floor plan to the world. For example, the shelf's centre at
    // (2, 0) becomes about (6.73, 0, 4.0) with the market at (5, 0, 5) and turned 30 degrees.
    const auto at = [&](float x, float z) { return market.GetTransform().TransformPoint({x, 0.0f, z}); };
    struct Case {
        const char* where; // in the market's local space
        glm::vec3 point;
        bool walkable;
    };
    // In the market's axes the floor covers -5 to 5 by -3 to 3, and the turned shelf 1.5 to 2.5 by
    // -2 to 2. The point at -4 needs the floor's scale. Without its own turn the shelf would cover
    // 0 to 4 by -0.5 to 0.5, leaving (2, 1.6) open and blocking (3.3, 0).
    const Case cases[] = {
        {"floor, near its -x end", at(-4.0f, 0.0f), true},
        {"floor, near its +z side", at(0.0f, 2.4f), true},
        {"beyond the floor's +x end", at(5.5f, 0.0f), false},
        {"beyond the floor's +z side", at(0.0f, 3.5f), false},
        {"the shelf's centre", at(2.0f, 0.0f), false},
        {"along the shelf, near its end", at(2.0f, 1.6f), false},
        {"beside the shelf", at(3.3f, 0.0f), true},
        {"where the disabled obstacle is", at(-3.0f, 0.0f), true},
        {"on the inactive floor", at(20.0f, 0.0f), false},
    };
    for (const auto& c : cases) {
        glm::vec3 onMesh;
        // The search reaches far up and down but hardly sideways, and the distance check then
        // rejects a mesh point that is merely near. This keeps points just beyond an edge from
        // counting as walkable.
        const bool walkable = Navigation().SamplePosition(c.point, glm::vec3(0.05f, 1.0f, 0.05f), onMesh) &&
                              HorizontalDistance(onMesh, c.point) < 1e-3f;
        EXPECT_EQ(walkable, c.walkable) << c.where;
    }
}

} // namespace
} // namespace NavigationTests
