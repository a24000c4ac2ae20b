#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshFloor.h"
#include "engine/navigation/NavMeshObstacleBox.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {

// Search nodes of the system's own query (nearest-polygon and corner queries need few).
constexpr int kQueryNodes = 2048;
// Neighbours and walls are gathered within this many radii (1.8 m for a customer): an oncoming
// customer is seen half a second ahead at walking speeds. Detour suggests 8 radii, which costs
// about 15% more per agent (bench/NavigationBench.cpp) for no visible gain at a market's speeds.
constexpr float kCollisionQueryRadii = 6.0f;
// How far ahead the corridor is shortened by visibility, in radii (Detour's sample uses 30).
constexpr float kPathOptimizationRadii = 30.0f;
// A walking agent shortens its corridor by visibility (a raycast ahead) on one crowd step in this
// many, the agents taking turns: a shortcut seen a few frames late changes no path visibly, and the
// raycast is the largest part of a walker's step.
constexpr std::int64_t kVisibilityInterval = 4;
// Frame times add up to a step interval only to within float rounding.
constexpr float kStepTolerance = 1e-3f;
// Query ranges are computed from at least this radius, so a zero-radius agent still looks around.
constexpr float kMinQueryRadius = 0.1f;
// Below this speed (m/s) the direction of the velocity is noise and the agent does not turn.
constexpr float kMinTurnSpeed = 0.05f;
// Destinations closer than this (m) to the current one are the same destination.
constexpr float kSameDestination = 1e-3f;
// Within this many radii of the end of its path an agent stops avoiding: Detour's sampled
// avoidance also keeps clear of the mesh border, so an agent heading for a point on the border (a
// shelf's front, a desk's queue) would hover short of it. The last stretch is walked straight;
// agents there still push each other apart.
constexpr float kFinalApproachRadii = 4.0f;
constexpr const char* kOffMeshWarning = "NavMeshAgent is too far from the navigation mesh to be placed on it";
// Corners gathered to measure the rest of a path beyond the crowd's corners; a longer path adds
// the straight line from the last of them.
constexpr int kMaxRemainingCorners = 32;
// Corners closer than this (m) are the same corner.
constexpr float kSameCorner = 1e-3f;
// An agent this close (m) to the end of its path, and slower than kRestSpeed, has arrived and
// comes to rest; until then it keeps walking and can still be pushed by those around it.
constexpr float kArrivedDistance = 0.02f;
// A halted agent (stopped, within its stopping distance, or without a destination) comes to rest
// once it is slower than this (m/s); so does an arrived one.
constexpr float kRestSpeed = 0.05f;

// The step rate the crowd's slowing down at the end of a path is kept to (see ApproachSpeedScale).
constexpr float kApproachReferenceRate = 60.0f;

// Adaptive velocity sampling per avoidance quality (Detour's sample presets: 11, 22, 45 and 66
// sampled velocities). Index = ObstacleAvoidanceType - 1.
struct AvoidancePattern {
    unsigned char divisions;
    unsigned char rings;
    unsigned char depth;
};
constexpr AvoidancePattern kAvoidancePatterns[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
constexpr float kAvoidanceVelocityBias = 0.5f;

glm::vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

// A crowd agent moved to a new crowd keeps what it was doing: its corridor, target, velocity and
// corners. Neighbours are found again in the next step; a path search in the old crowd's queue is
// queued again in the new one.
void CopyAgentState(const dtCrowdAgent& from, dtCrowdAgent& to) {
    to.state = from.state;
    to.partial = from.partial;
    to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
    to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
    to.topologyOptTime = from.topologyOptTime;
    to.nneis = 0;
    to.desiredSpeed = from.desiredSpeed;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.disp, from.disp);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    dtVcopy(to.vel, from.vel);
    to.ncorners = from.ncorners;
    std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
    std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
    std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
    to.targetState = from.targetState;
    if (from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        to.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
    }
    to.targetRef = from.targetRef;
    dtVcopy(to.targetPos, from.targetPos);
    to.targetPathqRef = DT_PATHQ_INVALID;
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
}

// The end of an agent's path when it is within the last two radii of it, where Detour slows it in
// proportion to the distance left; null elsewhere (or before the crowd has found its corners).
const float* ApproachedEnd(const dtCrowdAgent& agent) {
    const int count = agent.ncorners;
    const float slowDownRadius = agent.params.radius * 2.0f;
    if (count == 0 || (agent.cornerFlags[count - 1] & DT_STRAIGHTPATH_END) == 0 || !(slowDownRadius > 0.0f)) {
        return nullptr;
    }
    const float* end = &agent.cornerVerts[(count - 1) * 3];
    return dtVdist2DSqr(agent.npos, end) < slowDownRadius * slowDownRadius ? end : nullptr;
}

// The share of the distance left to the end that an every-frame crowd at kApproachReferenceRate
// takes off over time seconds of slowing down at speed.
float ApproachShare(const dtCrowdAgent& agent, float speed, float time) {
    const float perStep = std::min(speed / (agent.params.radius * 2.0f) / kApproachReferenceRate, 1.0f);
    return 1.0f - std::pow(1.0f - perStep, time * kApproachReferenceRate);
}

// Detour moves a slowing agent at its slowed speed for the whole step, so a step takes off a share
// of the distance left that grows with the step's length: at a lower step rate agents would arrive
// sooner. Over the last stretch the agent's speed is scaled so that a step of any length takes off
// what the reference crowd takes off in the same time.
float ApproachSpeedScale(const dtCrowdAgent& agent, float speed, float stepTime) {
    if (!(speed > 0.0f) || !(stepTime > 0.0f) || ApproachedEnd(agent) == nullptr) {
        return 1.0f;
    }
    const float share = speed / (agent.params.radius * 2.0f) * stepTime;
    return std::clamp(ApproachShare(agent, speed, stepTime) / share, 0.0f, 1.0f);
}

// Where a walker is carried to between steps, time seconds after the last: along its velocity, but
// on the last stretch no closer to the end than the steps would bring it (carried along its
// velocity it would run ahead of a crowd that keeps slowing it, and arrive early).
glm::vec3 CarriedPosition(const dtCrowdAgent& agent, float speed, float time) {
    const glm::vec3 position = ToVec3(agent.npos);
    const glm::vec3 carried = position + ToVec3(agent.vel) * time;
    const float* end = ApproachedEnd(agent);
    if (end == nullptr || !(speed > 0.0f)) {
        return carried;
    }
    const glm::vec3 target = ToVec3(end);
    const float left = glm::length(glm::vec2(position.x - target.x, position.z - target.z));
    const float keep = left * (1.0f - ApproachShare(agent, speed, time));
    if (!(left > 0.0f) || glm::length(glm::vec2(carried.x - target.x, carried.z - target.z)) >= keep) {
        return carried;
    }
    // As far along the line from where it stood to the end as the steps would bring it.
    return target + (position - target) * (keep / left);
}

bool IsFirstPlanPending(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

dtCrowdAgentParams ParametersOf(const NavMeshAgent& agent, bool avoid, bool halted) {
    dtCrowdAgentParams params{};
    const float queryRadius = std::max(agent.Radius(), kMinQueryRadius);
    params.radius = agent.Radius();
    params.height = agent.Height();
    params.maxAcceleration = agent.Acceleration();
    params.maxSpeed = halted ? 0.0f : agent.Speed();
    params.collisionQueryRange = queryRadius * kCollisionQueryRadii;
    params.pathOptimizationRange = queryRadius * kPathOptimizationRadii;
    params.separationWeight = 0.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const auto avoidance = agent.ObstacleAvoidance();
    if (avoid && !halted && avoidance != ObstacleAvoidanceType::NoObstacleAvoidance) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        params.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
    }
    params.queryFilterType = 0;
    params.userData = const_cast<NavMeshAgent*>(&agent);
    return params;
}

} // namespace

void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavigationSystem::NavigationSystem(World& world) : world_(world) {
    agents_.reserve(kInitialCrowdCapacity);
}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : agents_) {
        agent->system_ = nullptr;
        agent->crowdIndex_ = -1;
        agent->registryIndex_ = -1;
        agent->standing_ = false;
    }
}

void NavigationSystem::Step(World& world) {
    if (!crowd_) {
        return;
    }
    const float deltaTime = world.GetTime().DeltaTime();
    gathered_ += deltaTime;
    // A step is due once the time gathered reaches the interval, give or take the rounding of
    // adding up frame times.
    if (deltaTime > 0.0f && gathered_ < stepInterval_ * (1.0f - kStepTolerance) &&
        WalkingAgentCount() > smallCrowd_) {
        CarryWalkers();
        return;
    }
    const float stepTime = gathered_;
    gathered_ = 0.0f;
    StepCrowd(stepTime);
}

void NavigationSystem::CarryWalkers() {
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0 || agent->standing_ || !agent->updatePosition_) {
            continue;
        }
        const dtCrowdAgent& crowdAgent = *crowd_->getAgent(agent->crowdIndex_);
        if (crowdAgent.state != DT_CROWDAGENT_STATE_WALKING) {
            continue;
        }
        agent->GetTransform().SetPosition(CarriedPosition(crowdAgent, agent->Speed(), gathered_));
        if (agent->turning_ && agent->updateRotation_) {
            CarryTurn(*agent, world_.GetTime().DeltaTime());
        }
    }
}

void NavigationSystem::Turn(NavMeshAgent& agent, const dtCrowdAgent& crowdAgent, float deltaTime) {
    agent.turning_ = false;
    const float vx = crowdAgent.vel[0];
    const float vz = crowdAgent.vel[2];
    if (!agent.updateRotation_ || !(agent.angularSpeed_ > 0.0f) ||
        vx * vx + vz * vz <= kMinTurnSpeed * kMinTurnSpeed) {
        return;
    }
    Transform& transform = agent.GetTransform();
    const glm::vec3 forward = transform.Forward();
    agent.heading_ = std::atan2(forward.x, forward.z);
    agent.turnedTo_ = transform.LocalRotation();
    agent.targetHeading_ = std::atan2(vx, vz);
    agent.turning_ = true;
    CarryTurn(agent, deltaTime);
}

void NavigationSystem::CarryTurn(NavMeshAgent& agent, float deltaTime) {
    Transform& transform = agent.GetTransform();
    if (transform.LocalRotation() != agent.turnedTo_) {
        const glm::vec3 forward = transform.Forward();
        agent.heading_ = std::atan2(forward.x, forward.z);
    }
    const float maxTurn = glm::radians(agent.angularSpeed_) * deltaTime;
    const float left = std::remainder(agent.targetHeading_ - agent.heading_, 2.0f * glm::pi<float>());
    const float turn = std::clamp(left, -maxTurn, maxTurn);
    agent.turning_ = turn != left;
    if (turn != 0.0f) {
        agent.heading_ += turn;
        transform.SetRotation(glm::angleAxis(agent.heading_, glm::vec3(0.0f, 1.0f, 0.0f)));
        agent.turnedTo_ = transform.LocalRotation();
    }
}

void NavigationSystem::StepCrowd(float deltaTime) {
    const auto step = static_cast<std::int64_t>(crowdSteps_++);
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0 || agent->standing_) {
            continue;
        }
        dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent->crowdIndex_);
        unsigned char& flags = crowdAgent.params.updateFlags;
        const bool shorten = (step + agent->crowdIndex_) % kVisibilityInterval == 0;
        flags = static_cast<unsigned char>(shorten ? flags | DT_CROWD_OPTIMIZE_VIS
                                                   : flags & ~DT_CROWD_OPTIMIZE_VIS);
        if (!agent->Halted()) {
            crowdAgent.params.maxSpeed =
                agent->Speed() * ApproachSpeedScale(crowdAgent, agent->Speed(), deltaTime);
        }
    }
    crowd_->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ >= 0 && !agent->standing_) {
            AfterCrowdStep(*agent);
            if (ComesToRest(*agent)) {
                Stand(*agent);
            }
        }
    }
    // A walker that presses into a standing agent wakes it, so the crowd pushes both apart as it
    // would two walkers; the woken agent comes to rest again once it is back and still.
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0 || agent->standing_) {
            continue;
        }
        const dtCrowdAgent& walker = *crowd_->getAgent(agent->crowdIndex_);
        for (int i = 0; i < walker.nneis; ++i) {
            const dtCrowdAgent& other = *crowd_->getAgent(walker.neis[i].idx);
            auto* neighbour = static_cast<NavMeshAgent*>(other.params.userData);
            const float reach = walker.params.radius + other.params.radius;
            if (neighbour && neighbour->standing_ && walker.neis[i].dist < reach * reach) {
                Walk(*neighbour);
            }
        }
    }
}

bool NavigationSystem::ComesToRest(const NavMeshAgent& agent) const {
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(agent.crowdIndex_);
    if (crowdAgent.state != DT_CROWDAGENT_STATE_WALKING) {
        return false;
    }
    const bool slow = crowdAgent.vel[0] * crowdAgent.vel[0] + crowdAgent.vel[2] * crowdAgent.vel[2] <
                      kRestSpeed * kRestSpeed;
    switch (crowdAgent.targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_VELOCITY:
        return slow;
    case DT_CROWDAGENT_TARGET_VALID:
        if (agent.Halted()) {
            return slow;
        }
        return slow && dtVdist2DSqr(crowdAgent.npos, crowdAgent.corridor.getTarget()) <
                           kArrivedDistance * kArrivedDistance;
    default:
        return false;
    }
}

void NavigationSystem::Stand(NavMeshAgent& agent) {
    // Detour steers, plans for and moves only walking agents, while every agent in the crowd is in
    // its neighbour grid: one in another state is a still obstacle to the walkers around it.
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent.crowdIndex_);
    crowdAgent.state = DT_CROWDAGENT_STATE_OFFMESH;
    dtVset(crowdAgent.vel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.dvel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(crowdAgent.disp, 0.0f, 0.0f, 0.0f);
    crowdAgent.desiredSpeed = 0.0f;
    crowdAgent.nneis = 0;
    agent.standing_ = true;
    if (agent.avoiding_) {
        agent.avoiding_ = false;
        PushParameters(agent);
    }
}

void NavigationSystem::Walk(NavMeshAgent& agent) {
    if (!agent.standing_ || !crowd_ || agent.crowdIndex_ < 0) {
        return;
    }
    crowd_->getEditableAgent(agent.crowdIndex_)->state = DT_CROWDAGENT_STATE_WALKING;
    agent.standing_ = false;
}

int NavigationSystem::WalkingAgentCount() const {
    int count = 0;
    for (const NavMeshAgent* agent : agents_) {
        count += agent->crowdIndex_ >= 0 && !agent->standing_ ? 1 : 0;
    }
    return count;
}

int NavigationSystem::StandingAgentCount() const {
    int count = 0;
    for (const NavMeshAgent* agent : agents_) {
        count += agent->crowdIndex_ >= 0 && agent->standing_ ? 1 : 0;
    }
    return count;
}

void NavigationSystem::SetCrowdCapacityLimit(int limit) {
    capacityLimit_ = std::clamp(limit, 1, kMaxCrowdCapacity);
}

void NavigationSystem::AfterCrowdStep(NavMeshAgent& agent) {
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(agent.crowdIndex_);
    if (agent.updatePosition_ && crowdAgent.state != DT_CROWDAGENT_STATE_INVALID) {
        agent.GetTransform().SetPosition(ToVec3(crowdAgent.npos));
        // Turning goes by the frame, as in the frames between steps.
        Turn(agent, crowdAgent, world_.GetTime().DeltaTime());
    }
    // Avoidance is sampled only where it helps: with other agents within reach, and short of the
    // last stretch of the path. Decided from this step's neighbours, used in the next one.
    bool avoid = crowdAgent.nneis > 0 && crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID;
    if (avoid && crowdAgent.ncorners > 0) {
        const int last = crowdAgent.ncorners - 1;
        const float reach = std::max(agent.radius_, kMinQueryRadius) * kFinalApproachRadii;
        avoid = (crowdAgent.cornerFlags[last] & DT_STRAIGHTPATH_END) == 0 ||
                dtVdist2DSqr(crowdAgent.npos, &crowdAgent.cornerVerts[last * 3]) >= reach * reach;
    }
    if (avoid != agent.avoiding_) {
        agent.avoiding_ = avoid;
        PushParameters(agent);
    }
    if (agent.stoppingDistance_ > 0.0f && agent.hasDestination_) {
        const bool within = crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID &&
                            agent.RemainingDistance() <= agent.stoppingDistance_;
        if (within != agent.withinStoppingDistance_) {
            agent.withinStoppingDistance_ = within;
            PushParameters(agent);
        }
    }
}

bool NavigationSystem::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings) {
    auto mesh = NavMeshBuilder::Build(source, settings);
    if (!mesh) {
        return false;
    }
    SetNavMesh(std::move(mesh));
    return true;
}

bool NavigationSystem::BuildFromScene(const NavMeshBuildSettings& settings) {
    return Build(CollectSceneSource(), settings);
}

bool NavigationSystem::LoadOrBuildFromScene(IFileStorage& storage, const NavMeshBuildSettings& settings) {
    auto mesh = NavMeshCache::LoadOrBuild(storage, CollectSceneSource(), settings);
    if (!mesh) {
        return false;
    }
    SetNavMesh(std::move(mesh));
    return true;
}

NavMeshSource NavigationSystem::CollectSceneSource() const {
    NavMeshSource source;
    for (const NavMeshFloor* floor : world_.FindObjectsOfType<NavMeshFloor>()) {
        if (floor->IsActiveAndEnabled()) {
            source.floors.push_back(floor->ToWalkableArea());
        }
    }
    for (const NavMeshObstacleBox* obstacle : world_.FindObjectsOfType<NavMeshObstacleBox>()) {
        if (obstacle->IsActiveAndEnabled()) {
            source.obstacles.push_back(obstacle->ToObstacle());
        }
    }
    return source;
}

std::unique_ptr<dtCrowd, NavigationSystem::CrowdDeleter> NavigationSystem::MakeCrowd(int capacity) const {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, kMaxAgentRadius, &mesh_->Detour())) {
        return nullptr;
    }
    for (int i = 0; i < static_cast<int>(std::size(kAvoidancePatterns)); ++i) {
        dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(i);
        params.velBias = kAvoidanceVelocityBias;
        params.adaptiveDivs = kAvoidancePatterns[i].divisions;
        params.adaptiveRings = kAvoidancePatterns[i].rings;
        params.adaptiveDepth = kAvoidancePatterns[i].depth;
        crowd->setObstacleAvoidanceParams(i, &params);
    }
    return crowd;
}

void NavigationSystem::CreateCrowd() {
    query_.reset(dtAllocNavMeshQuery());
    if (query_ && dtStatusSucceed(query_->init(&mesh_->Detour(), kQueryNodes))) {
        crowd_ = MakeCrowd(capacity_);
    }
    if (!query_ || !crowd_) {
        LogError("Navigation: could not create the crowd for the navigation mesh");
        crowd_.reset();
        query_.reset();
    }
}

bool NavigationSystem::GrowCrowd() {
    const int capacity = static_cast<int>(std::min<long>(2L * capacity_, capacityLimit_));
    if (capacity <= capacity_) {
        return false;
    }
    auto bigger = MakeCrowd(capacity);
    if (!bigger) {
        LogError("Navigation: could not grow the crowd to " + std::to_string(capacity) + " places");
        return false;
    }
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) {
            continue;
        }
        const dtCrowdAgent& from = *crowd_->getAgent(agent->crowdIndex_);
        const int index = bigger->addAgent(from.npos, &from.params);
        CopyAgentState(from, *bigger->getEditableAgent(index));
        agent->crowdIndex_ = index;
    }
    crowd_ = std::move(bigger);
    capacity_ = capacity;
    fullReported_ = false;
    return true;
}

void NavigationSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->standing_ = false;
    }
    crowdAgentCount_ = 0;
    crowd_.reset();
    query_.reset();
    mesh_ = std::move(mesh);
    if (!mesh_) {
        return;
    }
    CreateCrowd();
    if (!crowd_) {
        mesh_.reset();
        return;
    }
    for (NavMeshAgent* agent : agents_) {
        const Placement placement = Place(*agent, agent->GetTransform().Position(), true);
        if (placement != Placement::Placed) {
            agent->hasDestination_ = false;
        }
        if (placement == Placement::OffMesh) {
            LogWarning(kOffMeshWarning, agent);
        }
    }
}

bool NavigationSystem::SamplePosition(const glm::vec3& point, glm::vec3& onMesh) const {
    return SamplePosition(point, sampleHalfExtents_, onMesh);
}

bool NavigationSystem::SamplePosition(const glm::vec3& point, const glm::vec3& halfExtents,
                                      glm::vec3& onMesh) const {
    if (!query_) {
        return false;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    const glm::vec3 extents = glm::abs(halfExtents);
    ++nearestPolygonSearches_;
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &extents.x, crowd_->getFilter(0), &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    onMesh = ToVec3(nearest);
    return true;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    agent.system_ = this;
    agent.registryIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    agent.hasDestination_ = false;
    agent.withinStoppingDistance_ = false;
    agent.tailValid_ = false;
    if (crowd_ && Place(agent, agent.GetTransform().Position(), false) == Placement::OffMesh) {
        LogWarning(kOffMeshWarning, &agent);
    }
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    Leave(agent);
    const auto slot = static_cast<std::size_t>(agent.registryIndex_);
    if (slot < agents_.size() && agents_[slot] == &agent) {
        agents_[slot] = agents_.back();
        agents_[slot]->registryIndex_ = static_cast<int>(slot);
        agents_.pop_back();
    }
    agent.registryIndex_ = -1;
    agent.system_ = nullptr;
    agent.hasDestination_ = false;
    agent.withinStoppingDistance_ = false;
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) {
        crowd_->removeAgent(agent.crowdIndex_);
        --crowdAgentCount_;
        fullReported_ = false;
    }
    agent.crowdIndex_ = -1;
    agent.standing_ = false;
}

NavigationSystem::Placement NavigationSystem::Place(NavMeshAgent& agent, const glm::vec3& position,
                                                    bool keepDestination) {
    glm::vec3 snapped;
    if (!crowd_ || !SamplePosition(position, snapped)) {
        return Placement::OffMesh;
    }
    Leave(agent);
    agent.withinStoppingDistance_ = false;
    const dtCrowdAgentParams params = ParametersOf(agent, false, agent.Halted());
    int index = -1;
    if (crowdAgentCount_ < capacityLimit_) {
        index = crowd_->addAgent(&snapped.x, &params);
        if (index < 0 && GrowCrowd()) {
            index = crowd_->addAgent(&snapped.x, &params);
        }
    }
    agent.refusedByCrowd_ = index < 0;
    if (index < 0) {
        if (!fullReported_) {
            fullReported_ = true;
            LogWarning("NavMeshAgent could not join the crowd: all " + std::to_string(crowdAgentCount_) +
                           " places it may have are taken",
                       &agent);
        }
        return Placement::CrowdFull;
    }
    agent.crowdIndex_ = index;
    ++crowdAgentCount_;
    agent.tailValid_ = false;
    if (agent.updatePosition_) {
        agent.GetTransform().SetPosition(snapped);
    }
    const bool hadDestination = keepDestination && agent.hasDestination_;
    agent.hasDestination_ = false;
    if (hadDestination) {
        RequestDestination(agent, agent.destination_);
    }
    return Placement::Placed;
}

bool NavigationSystem::RequestDestination(NavMeshAgent& agent, const glm::vec3& target) {
    if (!crowd_ || agent.crowdIndex_ < 0) {
        return false;
    }
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(agent.crowdIndex_);
    if (crowdAgent.state == DT_CROWDAGENT_STATE_INVALID) {
        return false;
    }
    const bool following =
        crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID || IsFirstPlanPending(crowdAgent);
    const glm::vec3 sinceRequest = target - agent.requestedTarget_;
    if (agent.hasDestination_ && following &&
        glm::dot(sinceRequest, sinceRequest) < kSameDestination * kSameDestination) {
        return true;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    ++nearestPolygonSearches_;
    if (dtStatusFailed(
            query_->findNearestPoly(&target.x, &sampleHalfExtents_.x, crowd_->getFilter(0), &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    const glm::vec3 snapped = ToVec3(nearest);
    const glm::vec3 offset = snapped - agent.destination_;
    if (agent.hasDestination_ && following &&
        glm::dot(offset, offset) < kSameDestination * kSameDestination) {
        agent.requestedTarget_ = target;
        return true;
    }
    Walk(agent);
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, ref, nearest)) {
        return false;
    }
    agent.requestedTarget_ = target;
    agent.hasDestination_ = true;
    agent.destination_ = snapped;
    agent.withinStoppingDistance_ = false;
    agent.tailValid_ = false;
    PushParameters(agent);
    return true;
}

void NavigationSystem::ClearDestination(NavMeshAgent& agent) {
    agent.hasDestination_ = false;
    agent.withinStoppingDistance_ = false;
    agent.tailValid_ = false;
    if (!crowd_ || agent.crowdIndex_ < 0) {
        return;
    }
    // A zero velocity request rather than a reset: Detour keeps steering a reset agent with its
    // last desired velocity, while a velocity request brakes it at its acceleration.
    const float still[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(agent.crowdIndex_, still);
    PushParameters(agent);
}

void NavigationSystem::PushParameters(const NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ < 0) {
        return;
    }
    const dtCrowdAgentParams params =
        ParametersOf(agent, agent.hasDestination_ && agent.avoiding_, agent.Halted());
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

float NavigationSystem::PathRemaining(const NavMeshAgent& agent) const {
    // Along the corners the crowd steered by in this step (it finds up to four each step); when the
    // end of the path lies beyond them, plus the rest of the path from the last of them, which is
    // measured once and kept until that corner or the end changes (the agent passes a corner every
    // few seconds; the corridor beyond the corners does not change in between).
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(agent.crowdIndex_);
    // Between crowd steps a walker is where it has been carried since the last one.
    float position[3];
    dtVcopy(position, crowdAgent.npos);
    if (!agent.standing_ && crowdAgent.state == DT_CROWDAGENT_STATE_WALKING) {
        const glm::vec3 carried = CarriedPosition(crowdAgent, agent.speed_, gathered_);
        dtVset(position, carried.x, carried.y, carried.z);
    }
    const float* end = crowdAgent.corridor.getTarget();
    const int count = crowdAgent.ncorners;
    if (count == 0) {
        return dtVdist(position, end);
    }
    float distance = dtVdist(position, crowdAgent.cornerVerts);
    for (int i = 1; i < count; ++i) {
        distance += dtVdist(&crowdAgent.cornerVerts[(i - 1) * 3], &crowdAgent.cornerVerts[i * 3]);
    }
    if ((crowdAgent.cornerFlags[count - 1] & DT_STRAIGHTPATH_END) != 0) {
        return distance;
    }
    const glm::vec3 from = ToVec3(&crowdAgent.cornerVerts[(count - 1) * 3]);
    const glm::vec3 to = ToVec3(end);
    if (!agent.tailValid_ || agent.tailFrom_ != from || agent.tailTo_ != to) {
        agent.tailValid_ = MeasureTail(agent, from, agent.tailLength_);
        agent.tailFrom_ = from;
        agent.tailTo_ = to;
    }
    return distance + agent.tailLength_;
}

bool NavigationSystem::MeasureTail(const NavMeshAgent& agent, const glm::vec3& from, float& length) const {
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(agent.crowdIndex_);
    float corners[kMaxRemainingCorners * 3];
    unsigned char flags[kMaxRemainingCorners];
    dtPolyRef polys[kMaxRemainingCorners];
    const int count = crowdAgent.corridor.findCorners(corners, flags, polys, kMaxRemainingCorners,
                                                      query_.get(), crowd_->getFilter(0));
    const float* end = crowdAgent.corridor.getTarget();
    int start = 0;
    while (start < count && dtVdistSqr(&corners[start * 3], &from.x) > kSameCorner * kSameCorner) {
        ++start;
    }
    if (start == count) {
        // The corridor changed since the crowd found its corners; measure straight this once.
        length = dtVdist(&from.x, end);
        return false;
    }
    length = 0.0f;
    for (int i = start + 1; i < count; ++i) {
        length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    }
    if ((flags[count - 1] & DT_STRAIGHTPATH_END) == 0) {
        length += dtVdist(&corners[(count - 1) * 3], end);
    }
    return true;
}

} // namespace Engine
