/*
 * Keeps a box as local limits plus an inverse matrix and tests rays against those limits, one axis
 * at a time. Collider's refresh calls BuildWorldShape when the matrix or the ShapeChanged answer
 * demands it; IntersectWorldRay only reads what that stored, so a refresh must come first.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/TypeDescription.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine {

bool BoxCollider::ShapeChanged() const {
    return center != builtCenter_ || size != builtSize_;
}

Bounds BoxCollider::BuildWorldShape(const glm::mat4& localToWorld) const {
    builtCenter_ = center;
    builtSize_ = size;
    const glm::vec3 half = glm::abs(size) * 0.5f;
    localMin_ = center - half;
    localMax_ = center + half;

    const glm::mat3 linear(localToWorld);
    const float determinant = glm::determinant(linear);
    // The negated comparison also catches a NaN determinant. The matrices then keep old values,
    // which is harmless because IntersectWorldRay returns before reading them.
    degenerate_ = !(std::abs(determinant) > 0.0f) || !std::isfinite(determinant);
    if (!degenerate_) {
        worldToLocal_ = glm::inverse(localToWorld);
        normalToWorld_ = glm::transpose(glm::mat3(worldToLocal_));
    }

    // Each local axis contributes the absolute value of its world image to the world half size.
    Bounds bounds;
    bounds.center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    // For size (2, 4, 2) turned 90 degrees about z, half (1, 2, 1) becomes extents (2, 1, 1).
    bounds.extents =
        glm::abs(linear[0]) * half.x + glm::abs(linear[1]) * half.y + glm::abs(linear[2]) * half.z;
    return bounds;
}

bool BoxCollider::IntersectWorldRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    RaycastHit& hit) const {
    if (degenerate_ || !BuiltBounds().IntersectsRay(origin, direction, maxDistance)) {
        return false;
    }
    const glm::vec3 localOrigin(worldToLocal_ * glm::vec4(origin, 1.0f));
    const glm::vec3 localDirection = glm::mat3(worldToLocal_) * direction;

    // Entry starts below zero so that an origin inside shows as a negative entry: with limits -1
    // to 1 on x and direction +x, an origin at -3 gives entry 2 and exit 4, an origin at 0 gives
    // -1 and 1.
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them; dividing would give NaN for an
        // origin lying exactly on one.
        if (localDirection[axis] == 0.0f) {
            if (localOrigin[axis] < localMin_[axis] || localOrigin[axis] > localMax_[axis]) {
                return false;
            }
            continue;
        }
        const float inverse = 1.0f / localDirection[axis];
        float t0 = (localMin_[axis] - localOrigin[axis]) * inverse;
        float t1 = (localMax_[axis] - localOrigin[axis]) * inverse;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // Strict comparison: a ray through an edge takes its normal from the lower axis.
        if (t0 > entry) {
            entry = t0;
            entryAxis = axis;
        }
        exit = std::min(exit, t1);
    }
    if (entry > exit || exit < 0.0f || entry > maxDistance) {
        return false;
    }
    if (entry < 0.0f || entryAxis < 0) {
        // The origin is inside the box.
        hit.point = origin;
        hit.normal = -direction;
        hit.distance = 0.0f;
        return true;
    }
    glm::vec3 localNormal(0.0f);
    localNormal[entryAxis] = localDirection[entryAxis] > 0.0f ? -1.0f : 1.0f;
    hit.point = origin + direction * entry;
    hit.normal = glm::normalize(normalToWorld_ * localNormal);
    hit.distance = entry;
    return true;
}

void BoxCollider::Describe(Engine::Content::TypeDescription<BoxCollider>& d) {
    d.Base<Collider>();
    d.Field("center", &BoxCollider::center);
    d.Field("size", &BoxCollider::size);
}

} // namespace Engine
