/*
 * Turns the authored local sphere into a cached world sphere and intersects rays with it by
 * solving a quadratic. IntersectWorldRay reads only the cached centre and radius, so
 * BuildWorldShape has to run before it, while the public accessors read the same values back
 * through GetBounds.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

glm::vec3 SphereCollider::WorldCenter() const {
    return GetBounds().center;
}

float SphereCollider::WorldRadius() const {
    // The bounds are a cube around the sphere, so each extent equals the radius.
    return GetBounds().extents.x;
}

bool SphereCollider::ShapeChanged() const {
    return center != builtCenter_ || radius != builtRadius_;
}

Bounds SphereCollider::BuildWorldShape(const glm::mat4& localToWorld) const {
    // Remembers the inputs of this build for ShapeChanged to compare against.
    builtCenter_ = center;
    builtRadius_ = radius;
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    worldCenter_ = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    // A radius of 0.5 under scale (1, -3, 2) gives 1.5; a negative radius becomes 0 and is never
    // hit.
    worldRadius_ = std::max(radius, 0.0f) * std::max({scale.x, scale.y, scale.z});
    return Bounds{worldCenter_, glm::vec3(worldRadius_)};
}

bool SphereCollider::IntersectWorldRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       RaycastHit& hit) const {
    if (!(worldRadius_ > 0.0f)) {
        return false;
    }
    const glm::vec3 offset = origin - worldCenter_;
    const float c = glm::dot(offset, offset) - worldRadius_ * worldRadius_;
    if (c <= 0.0f) {
        // The origin is inside the sphere.
        hit.point = origin;
        hit.normal = -direction;
        hit.distance = 0.0f;
        return true;
    }
    const float b = glm::dot(offset, direction);
    if (b > 0.0f) {
        return false; // outside and heading away
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return false;
    }
    // The smaller root is the entry point, valid because direction has unit length. From 5 units
    // in front of the centre with radius 1: b = -5, c = 24, discriminant 1, distance 4.
    const float distance = -b - std::sqrt(discriminant);
    if (distance > maxDistance) {
        return false;
    }
    hit.point = origin + direction * distance;
    hit.normal = glm::normalize(hit.point - worldCenter_);
    hit.distance = distance;
    return true;
}

void SphereCollider::Describe(Engine::Content::TypeDescription<SphereCollider>& d) {
    d.Base<Collider>();
    d.Field("center", &SphereCollider::center);
    d.Field("radius", &SphereCollider::radius);
}

} // namespace Engine
