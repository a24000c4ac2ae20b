// Bounds: an axis-aligned box in world space, by its center and half size (extents). Colliders
// report their world bounds with it, and the box collider uses it to reject rays cheaply before the
// exact test in its own space.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }

    // Whether the segment from origin along a unit direction, up to maxDistance, touches the box
    // (a segment starting inside counts).
    bool IntersectsRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) const {
        float entry = 0.0f;
        float exit = maxDistance;
        for (int axis = 0; axis < 3; ++axis) {
            const float low = center[axis] - extents[axis];
            const float high = center[axis] + extents[axis];
            if (direction[axis] == 0.0f) {
                if (origin[axis] < low || origin[axis] > high) {
                    return false;
                }
                continue;
            }
            const float inverse = 1.0f / direction[axis];
            float t0 = (low - origin[axis]) * inverse;
            float t1 = (high - origin[axis]) * inverse;
            if (t0 > t1) {
                const float swap = t0;
                t0 = t1;
                t1 = swap;
            }
            entry = t0 > entry ? t0 : entry;
            exit = t1 < exit ? t1 : exit;
            if (entry > exit) {
                return false;
            }
        }
        return true;
    }
};

} // namespace Engine
