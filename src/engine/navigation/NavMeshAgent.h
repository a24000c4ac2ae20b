// NavMeshAgent: a character that walks on the navigation mesh, moved by the NavigationSystem's
// crowd. It joins the crowd in OnEnable, at its transform's position snapped to the mesh, and
// leaves it in OnDisable (a re-enabled agent starts again with no destination).
//
// Movement: SetDestination plans a path (during the next navigation step); the agent then
// accelerates up to Speed with Acceleration and steers around other agents near it
// (ObstacleAvoidance), except over the last four radii of its path, which it walks straight (other
// agents only push it there: the crowd's avoidance would keep it off a destination on the mesh's
// border). It slows down over the last two radii and stops at the destination. With a
// StoppingDistance it stops as soon as the remaining distance is within it, keeping its path.
// IsStopped halts it (braking at Acceleration) without dropping the path; clearing it resumes the
// walk.
//
// Driving the transform: while UpdatePosition is true the navigation step writes the crowd
// position into the transform, and, while UpdateRotation is true too, turns the transform about +Y
// towards the velocity at AngularSpeed degrees per second. While UpdatePosition is false the
// transform is left alone (tweens may move it) and the crowd keeps simulating the agent
// (NextPosition). When UpdatePosition becomes true again the agent is warped to the transform's
// current position and walks on to its destination from there.
//
// Path queries, read in the frame after the navigation step:
// - PathPending: from SetDestination until the crowd has planned the path (usually the same
//   frame's navigation step; long paths may take a few frames when many agents plan at once). The
//   crowd's own re-planning of a path it already follows does not count.
// - HasPath: a planned path is being followed (also while stopped).
// - RemainingDistance: the length of the path still ahead, along the corridor's corners, from the
//   agent to the end of its path (the destination, or the nearest reachable point for a partial
//   path). While the path is pending it is infinity (unknown), as it is when planning failed or the
//   agent is not on the mesh; with no destination it is 0. The corners are those the crowd steered
//   by in the last step, so a corner passed within that step still counts (a few centimetres).
// - Destination: the destination as snapped to the mesh (the agent's position when it has none).
// Setting the destination the agent already walks to keeps the current path instead of planning
// again, so code that sets it every frame (a customer following its queue slot) costs nothing (not
// even a search of the mesh) and never makes PathPending true.
//
// Standing: an agent that has come to rest (arrived at its destination, stopped, or without a
// destination, and no longer moving) leaves the crowd's steering: the crowd neither plans, steers
// nor moves it, and walkers still see it and walk around it. It walks again as soon as it is given
// a new destination or is no longer stopped. IsStanding tells which agents rest.
//
// Reads never allocate. Setters of the crowd parameters take effect in the next navigation step.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/navigation/ObstacleAvoidanceType.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

struct dtCrowdAgent;

namespace Engine {

class NavigationSystem;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshAgent : public Component {
public:
    static void Describe(Engine::Content::TypeDescription<NavMeshAgent>& d);

    // The cheapest sampled avoidance (bench/NavigationBench.cpp): customers walking head-on pass
    // each other cleanly with it, and each better quality adds about a fifth to the crowd's cost.
    static constexpr ObstacleAvoidanceType kDefaultObstacleAvoidance =
        ObstacleAvoidanceType::LowQualityObstacleAvoidance;

    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float acceleration);
    // Degrees per second.
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    // Should not exceed the agent radius the mesh was built for.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    ObstacleAvoidanceType ObstacleAvoidance() const { return obstacleAvoidance_; }
    void SetObstacleAvoidance(ObstacleAvoidanceType type);

    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    bool UpdatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool update);
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    // False when the agent is not on the mesh or no polygon lies near the target.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 Destination() const;
    void ResetPath();
    // Moves the agent to the mesh point nearest position, keeping its destination; false when
    // there is none (the agent stays where it was).
    bool Warp(const glm::vec3& position);

    bool IsOnNavMesh() const;
    // At rest and out of the crowd's steering (see Standing above).
    bool IsStanding() const { return InCrowd() && standing_; }
    // The last attempt to join the crowd failed because it was at its capacity limit.
    bool IsRefusedByCrowd() const { return refusedByCrowd_; }
    bool PathPending() const;
    bool HasPath() const;
    NavMeshPathStatus PathStatus() const;
    float RemainingDistance() const;
    glm::vec3 Velocity() const;
    // The velocity the agent wants this frame, after avoidance.
    glm::vec3 DesiredVelocity() const;
    // The crowd's position of the agent (the transform's when it is not in the crowd).
    glm::vec3 NextPosition() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    bool InCrowd() const { return system_ != nullptr && crowdIndex_ >= 0; }
    // The crowd's entry for this agent; null when it is not in the crowd.
    const dtCrowdAgent* CrowdAgent() const;
    // Whether the crowd should hold the agent still this step.
    bool Halted() const { return isStopped_ || withinStoppingDistance_; }
    void ParametersChanged();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.3f;
    float height_ = 1.8f;
    float stoppingDistance_ = 0.0f;
    ObstacleAvoidanceType obstacleAvoidance_ = kDefaultObstacleAvoidance;
    bool isStopped_ = false;
    bool updatePosition_ = true;
    bool updateRotation_ = true;

    // Run-time state kept by the NavigationSystem.
    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    int registryIndex_ = -1;
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};
    // The point last given to SetDestination, before snapping: the same point again needs no search.
    glm::vec3 requestedTarget_{0.0f};
    bool standing_ = false;
    bool refusedByCrowd_ = false;
    bool withinStoppingDistance_ = false;
    // Obstacle avoidance is on in the crowd (other agents near, not on the last stretch).
    bool avoiding_ = false;
    // A turn towards the velocity still under way after the last crowd step, carried on in the
    // frames before the next: the heading (radians about +Y) it has reached and the one it turns to.
    bool turning_ = false;
    float heading_ = 0.0f;
    float targetHeading_ = 0.0f;
    // The local rotation heading_ was read from or last given to the transform: another one means
    // something else turned the agent since, and the turn goes on from there.
    glm::quat turnedTo_{1.0f, 0.0f, 0.0f, 0.0f};
    // The length of the path beyond the crowd's corners, from tailFrom_ to tailTo_.
    mutable bool tailValid_ = false;
    mutable glm::vec3 tailFrom_{0.0f};
    mutable glm::vec3 tailTo_{0.0f};
    mutable float tailLength_ = 0.0f;
};

} // namespace Engine
