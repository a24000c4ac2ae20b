#include "engine/navigation/NavMeshBoxPlacement.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine {

NavMeshBoxPlacement NavMeshBoxPlacement::FromTransform(const Transform& transform, const glm::vec3& center,
                                                       const glm::vec3& size) {
    NavMeshBoxPlacement placement;
    placement.position = transform.TransformPoint(center);
    placement.size = glm::abs(size * transform.LossyScale());
    // The yaw of the forward axis; an object pitched to face straight up or down keeps its right axis.
    const glm::vec3 forward = transform.Forward();
    float yaw = 0.0f;
    if (forward.x * forward.x + forward.z * forward.z > 1e-6f) {
        yaw = std::atan2(forward.x, forward.z);
    } else {
        const glm::vec3 right = transform.Right();
        yaw = std::atan2(-right.z, right.x);
    }
    placement.yawDegrees = glm::degrees(yaw);
    return placement;
}

} // namespace Engine
