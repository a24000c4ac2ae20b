// NavigationSystem: the World's navigation. It owns the navigation mesh in use, a Detour query over
// it and one DetourCrowd that moves every NavMeshAgent. Systems are created on first use
// (world.GetSystem<NavigationSystem>()); the scene loader builds the mesh once with BuildFromScene,
// or a test hands it a mesh built from a NavMeshSource.
//
// Each frame, in the Navigation phase (after Update, routines and tweens, before LateUpdate), the
// crowd advances by the scaled frame time: path requests made during Update are planned, agents
// steer, avoid each other and move along the mesh. Then each agent that drives its transform
// (NavMeshAgent::UpdatePosition) has its transform set to its crowd position and, if it turns
// (UpdateRotation), turned towards its velocity at its AngularSpeed. A time scale of 0 plans paths
// but moves nothing.
//
// Agents register in OnEnable and leave in OnDisable. An agent enabled before there is a mesh, or
// too far from it, is registered but not in the crowd (IsOnNavMesh is false); when a mesh is set,
// every registered agent is placed at its transform's position and keeps its destination.
//
// Sampling: points given to the mesh (agent placement, destinations, SamplePosition) snap to the
// nearest polygon within SampleHalfExtents (2 m around and 2 m up or down by default); farther
// points are refused.
//
// Capacity: the crowd starts with room for kInitialCrowdCapacity agents and doubles whenever an
// agent finds it full, up to CrowdCapacityLimit (kMaxCrowdCapacity unless set lower); the agents
// in it keep their paths, speeds and standing across the move. An agent that would exceed the
// limit is refused (IsRefusedByCrowd), with one warning until a place is free again.
//
// Step rate: by default the crowd advances in every frame. With a StepInterval it advances at that
// fixed rate instead, by the time gathered since its last step, in the first frame that has gathered
// at least the interval (frames of that length or longer step every frame); the transforms of the
// walking agents it drives are carried on along their velocities and turned towards them in the
// frames between, so they move and turn every frame while paths, steering and avoidance are worked
// out at the fixed rate. Path
// requests made between steps are planned in the next step. A frame of no time (a time scale of 0)
// always steps, so paths are still planned.
//
// Standing agents (NavMeshAgent::IsStanding) cost the crowd step next to nothing: they are not
// steered, planned for or moved, and stay in the crowd's neighbour grid so walkers avoid them.
//
// Design decisions: one single-tile mesh and one crowd; the crowd's memory is taken when the mesh
// is set or the crowd grows (when an agent joins), so stepping the crowd and reading agents never
// allocates. All agents use the same query filter (every polygon is walkable).
#pragma once

#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;
class dtNavMeshQuery;

namespace Engine {

class IFileStorage;
class NavMeshAgent;

class NavigationSystem final : public IWorldSystem {
public:
    // The crowd's first capacity: a full shipped market's customers with room to spare.
    static constexpr int kInitialCrowdCapacity = 256;
    // The most agents a crowd can hold (Detour's neighbour grid numbers them in 16 bits).
    static constexpr int kMaxCrowdCapacity = 65535;
    // The largest agent radius the crowd's neighbour grid is sized for; larger agents still work.
    static constexpr float kMaxAgentRadius = 0.6f;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    SystemPhase Phase() const override { return SystemPhase::Navigation; }
    void Step(World& world) override;

    // Builds a mesh and puts it in use; false (the previous mesh kept) when the build fails.
    bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings = {});
    // Builds from the active, enabled NavMeshFloor and NavMeshObstacleBox components of the scene.
    bool BuildFromScene(const NavMeshBuildSettings& settings = {});
    // The same, through the meshes kept in storage (NavMeshCache): a scene built before is loaded.
    bool LoadOrBuildFromScene(IFileStorage& storage, const NavMeshBuildSettings& settings = {});
    // What BuildFromScene builds from.
    NavMeshSource CollectSceneSource() const;
    // Puts a mesh in use (null removes it); agents are placed again on the new mesh.
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    const std::shared_ptr<NavMesh>& GetNavMesh() const { return mesh_; }
    bool HasNavMesh() const { return mesh_ != nullptr; }

    const glm::vec3& SampleHalfExtents() const { return sampleHalfExtents_; }
    void SetSampleHalfExtents(const glm::vec3& halfExtents) { sampleHalfExtents_ = glm::abs(halfExtents); }
    // The nearest point of the mesh within the half extents of point; false when there is none.
    bool SamplePosition(const glm::vec3& point, glm::vec3& onMesh) const;
    bool SamplePosition(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& onMesh) const;

    // Seconds of scaled time between crowd steps; 0 (the default) steps in every frame. Negative
    // values count as 0.
    float StepInterval() const { return stepInterval_; }
    void SetStepInterval(float seconds) { stepInterval_ = seconds > 0.0f ? seconds : 0.0f; }
    // A crowd of at most this many walking (not standing) agents steps in every frame whatever the
    // interval: it costs little at any rate, and its walks stay those of an every-frame crowd.
    int SmallCrowd() const { return smallCrowd_; }
    void SetSmallCrowd(int walkers) { smallCrowd_ = std::max(walkers, 0); }
    // Agents in the crowd that walk (are steered by it).
    int WalkingAgentCount() const;
    // Crowd steps taken so far.
    std::uint64_t CrowdSteps() const { return crowdSteps_; }

    // Agents in the crowd, and agents enabled (in the crowd or waiting for a place on a mesh).
    int CrowdAgentCount() const { return crowdAgentCount_; }
    std::size_t RegisteredAgentCount() const { return agents_.size(); }
    // Places the crowd holds now (it grows as agents join), and the most it may grow to.
    int CrowdCapacity() const { return capacity_; }
    int CrowdCapacityLimit() const { return capacityLimit_; }
    // Clamped to [1, kMaxCrowdCapacity]; agents already in the crowd stay.
    void SetCrowdCapacityLimit(int limit);
    // Whether one more agent could join the crowd now (false without a mesh).
    bool HasRoomInCrowd() const { return crowd_ != nullptr && crowdAgentCount_ < capacityLimit_; }
    // Agents in the crowd that stand (out of its steering).
    int StandingAgentCount() const;
    // Nearest-polygon searches made so far (placements, destinations, SamplePosition).
    std::uint64_t NearestPolygonSearches() const { return nearestPolygonSearches_; }

private:
    friend class NavMeshAgent;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    enum class Placement { Placed, OffMesh, CrowdFull };
    // Places the agent in the crowd at the point of the mesh nearest position, replacing its crowd
    // entry; re-requests its destination when keepDestination. Unless Placed, the agent is left as
    // it was (a full crowd is logged here).
    Placement Place(NavMeshAgent& agent, const glm::vec3& position, bool keepDestination);
    void Leave(NavMeshAgent& agent);
    bool RequestDestination(NavMeshAgent& agent, const glm::vec3& target);
    void ClearDestination(NavMeshAgent& agent);
    void PushParameters(const NavMeshAgent& agent);
    float PathRemaining(const NavMeshAgent& agent) const;
    // Length of the agent's path from its corner from to its end; false when from is no longer a
    // corner of the path (length is then the straight distance).
    bool MeasureTail(const NavMeshAgent& agent, const glm::vec3& from, float& length) const;
    void StepCrowd(float deltaTime);
    void AfterCrowdStep(NavMeshAgent& agent);
    // Between crowd steps: carries the transforms of the walking agents along their velocities by
    // the time gathered since the last step, and turns them as in a step.
    void CarryWalkers();
    // Turns a turning agent's transform from its heading towards its velocity, at most its angular
    // speed for the time; what is left of the turn is carried on between steps (CarryTurn).
    void Turn(NavMeshAgent& agent, const dtCrowdAgent& crowdAgent, float deltaTime);
    void CarryTurn(NavMeshAgent& agent, float deltaTime);
    // Whether the agent has come to rest after this step.
    bool ComesToRest(const NavMeshAgent& agent) const;
    // Takes a resting agent out of the crowd's steering, and puts it back.
    void Stand(NavMeshAgent& agent);
    void Walk(NavMeshAgent& agent);
    void CreateCrowd();
    // Moves every agent to a crowd of twice the places (at most the limit); false when it cannot.
    bool GrowCrowd();

    World& world_;
    std::shared_ptr<NavMesh> mesh_;
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    // A crowd of capacity places on the current mesh; null when Detour cannot make one.
    std::unique_ptr<dtCrowd, CrowdDeleter> MakeCrowd(int capacity) const;
    std::vector<NavMeshAgent*> agents_;
    int crowdAgentCount_ = 0;
    int capacity_ = kInitialCrowdCapacity;
    int capacityLimit_ = kMaxCrowdCapacity;
    // A full crowd is reported once until an agent leaves it or it grows.
    bool fullReported_ = false;
    mutable std::uint64_t nearestPolygonSearches_ = 0;
    float stepInterval_ = 0.0f;
    int smallCrowd_ = 0;
    // Scaled time gathered since the last crowd step.
    float gathered_ = 0.0f;
    std::uint64_t crowdSteps_ = 0;
    glm::vec3 sampleHalfExtents_{2.0f, 2.0f, 2.0f};
};

} // namespace Engine
