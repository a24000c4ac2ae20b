/*
 * Holds one agent's movement settings and answers questions about its path from the crowd that
 * steers it. Setters store the value first and then, if the agent is in the crowd, tell
 * NavigationSystem, which reads it from the agent passed along; placing and path requests go to
 * the same system. Getters read the live dtCrowdAgent and fall back to a neutral answer when there
 * is none. Path state comes from Detour's targetState combined with targetReplan.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <algorithm>
#include <limits>

namespace Engine {
namespace {

// Infinity is greater than any stopping distance, so an arrival test such as remaining <= stopping
// fails while the distance is not known.
constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

glm::vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

bool IsPlanning(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The path asked for by SetDestination (or kept by a warp) is not planned yet. The crowd's own
// re-planning of a path it follows (when the corridor ahead became invalid, or a partial path's
// end came near) does not count.
bool IsPending(const dtCrowdAgent& agent) {
    return IsPlanning(agent) && !agent.targetReplan;
}

// A path is being followed: planned, or being planned again with the old corridor still in use.
bool IsFollowing(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_VALID || (IsPlanning(agent) && agent.targetReplan);
}

} // namespace

void NavMeshAgent::OnEnable() {
    GetWorld().GetSystem<NavigationSystem>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) {
        system_->Unregister(*this);
    }
}

// Looked up by index on each call and null outside the crowd, which the getters test before they
// read.
const dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
    return InCrowd() ? system_->crowd_->getAgent(crowdIndex_) : nullptr;
}

void NavMeshAgent::ParametersChanged() {
    if (InCrowd()) {
        system_->PushParameters(*this);
    }
}

void NavMeshAgent::SetSpeed(float speed) {
    speed_ = std::max(speed, 0.0f);
    ParametersChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = std::max(acceleration, 0.0f);
    ParametersChanged();
}

// Not passed on to the crowd, whose agent parameters have no turning rate.
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    angularSpeed_ = std::max(degreesPerSecond, 0.0f);
}

void NavMeshAgent::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    ParametersChanged();
}

void NavMeshAgent::SetHeight(float height) {
    height_ = std::max(height, 0.0f);
    ParametersChanged();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = std::max(distance, 0.0f);
    // Only a drop to zero matters to an agent already standing within the distance: going from 2
    // to 0 makes it walk the rest, while 2 to 1 just stores the value. The flag is cleared first
    // so that the calls below see the new state.
    if (stoppingDistance_ == 0.0f && withinStoppingDistance_) {
        withinStoppingDistance_ = false;
        if (InCrowd()) {
            system_->Walk(*this);
        }
        ParametersChanged();
    }
}

void NavMeshAgent::SetObstacleAvoidance(ObstacleAvoidanceType type) {
    obstacleAvoidance_ = type;
    ParametersChanged();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Without this, setting false again on a moving agent would call Walk once more.
    if (stopped == isStopped_) {
        return;
    }
    isStopped_ = stopped;
    if (!stopped && InCrowd()) {
        system_->Walk(*this);
    }
    ParametersChanged();
}

void NavMeshAgent::SetUpdatePosition(bool update) {
    if (update == updatePosition_) {
        return;
    }
    updatePosition_ = update;
    // The transform and the crowd's position may have parted while updates were off, so the agent
    // is placed at the transform. If that fails, updating stays on and the crowd's position wins.
    if (update && InCrowd() &&
        system_->Place(*this, GetTransform().Position(), true) != NavigationSystem::Placement::Placed) {
        LogWarning("NavMeshAgent could not be warped to its transform, which is too far from the navigation "
                   "mesh; it goes on from where the crowd had it",
                   this);
    }
}

// Outside the crowd the answer is false and the target is not kept for later.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return InCrowd() && system_->RequestDestination(*this, target);
}

glm::vec3 NavMeshAgent::Destination() const {
    return hasDestination_ ? destination_ : NextPosition();
}

void NavMeshAgent::ResetPath() {
    if (system_) {
        system_->ClearDestination(*this);
    }
}

// Needs only system_, where SetDestination needs InCrowd(), so a placement can be tried for an
// agent the crowd does not hold.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    return system_ && system_->Place(*this, position, true) == NavigationSystem::Placement::Placed;
}

bool NavMeshAgent::IsOnNavMesh() const {
    const dtCrowdAgent* agent = CrowdAgent();
    // Being in the crowd is not enough: Detour marks an agent that stands on no polygon as
    // invalid.
    return agent && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::PathPending() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent && IsPending(*agent);
}

bool NavMeshAgent::HasPath() const {
    const dtCrowdAgent* agent = CrowdAgent();
    // Never true together with PathPending: while planning, targetReplan decides which of the two
    // holds. With no target or a failed one, both are false.
    return agent && IsFollowing(*agent);
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    const dtCrowdAgent* agent = CrowdAgent();
    if (!agent || !IsFollowing(*agent)) {
        return NavMeshPathStatus::PathInvalid;
    }
    // When the goal cannot be reached, Detour's corridor ends at another polygon than the
    // target's.
    return agent->corridor.getLastPoly() == agent->targetRef ? NavMeshPathStatus::PathComplete
                                                             : NavMeshPathStatus::PathPartial;
}

float NavMeshAgent::RemainingDistance() const {
    const dtCrowdAgent* agent = CrowdAgent();
    if (!agent) {
        return kUnknownDistance;
    }
    switch (agent->targetState) {
    // With no target there is nothing left to walk, hence 0 and not infinity.
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_VELOCITY:
        return 0.0f;
    // A failed request must not look like an arrival, which 0 would do.
    case DT_CROWDAGENT_TARGET_FAILED:
        return kUnknownDistance;
    default:
        break;
    }
    // During the first planning no corridor leads to this target yet; during a re-plan the old one
    // still gives a length.
    if (!IsFollowing(*agent)) {
        return kUnknownDistance;
    }
    return system_->PathRemaining(*this);
}

glm::vec3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent ? ToVec3(agent->vel) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::DesiredVelocity() const {
    const dtCrowdAgent* agent = CrowdAgent();
    // nvel is the wanted velocity after obstacle avoidance; vel, which Velocity returns, is what
    // the agent reached within its acceleration.
    return agent ? ToVec3(agent->nvel) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::NextPosition() const {
    const dtCrowdAgent* agent = CrowdAgent();
    return agent ? ToVec3(agent->npos) : GetTransform().Position();
}

void NavMeshAgent::Describe(Engine::Content::TypeDescription<NavMeshAgent>&) {}

} // namespace Engine
