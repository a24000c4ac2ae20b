/*
 * Connects a shape to the physics queries and refreshes its cached form before each test. Raycast
 * validates and normalizes the caller's ray, then goes through CastNormalized, which does neither
 * itself.
 */
#include "engine/physics/Collider.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace Engine {

int Collider::Layer() const {
    return GetSceneObject().Layer();
}

void Collider::OnEnable() {
    PhysicsSystem& system = GetWorld().GetSystem<PhysicsSystem>();
    system.Register(*this);
    system_ = &system;
}

void Collider::OnDisable() {
    if (system_) {
        system_->Unregister(*this);
        system_ = nullptr;
    }
}

void Collider::RefreshShape() const {
    const glm::mat4& localToWorld = GetTransform().LocalToWorldMatrix();
    // Without built_, a first matrix equal to the initial identity could pass for an already built
    // shape.
    if (built_ && localToWorld == builtMatrix_ && !ShapeChanged()) {
        return;
    }
    builtMatrix_ = localToWorld;
    bounds_ = BuildWorldShape(localToWorld);
    built_ = true;
}

Bounds Collider::GetBounds() const {
    RefreshShape();
    return bounds_;
}

bool Collider::CastNormalized(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              RaycastHit& hit) const {
    RefreshShape();
    return IntersectWorldRay(origin, direction, maxDistance, hit);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const float length = glm::length(ray.direction);
    // Written as negations so NaN fails too; an infinite maxDistance is accepted.
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) {
        return false;
    }
    RaycastHit found;
    // Dividing by length keeps distances in world units: direction (0, 0, 5) becomes (0, 0, 1),
    // and maxDistance is not scaled by 5.
    if (!CastNormalized(ray.origin, ray.direction / length, maxDistance, found)) {
        return false;
    }
    // The shape test leaves the collider unset, so it is filled in here.
    found.collider = const_cast<Collider*>(this);
    hit = found;
    return true;
}

void Collider::Describe(Engine::Content::TypeDescription<Collider>& d) {
    d.Field("isTrigger", &Collider::isTrigger);
}

} // namespace Engine
