// SphereCollider: a sphere given by its center in the scene object's local space and its radius,
// for characters. The center follows the whole world transform; the radius is scaled by the largest
// absolute axis of the object's lossy scale, so the shape stays a sphere under any scale. A radius
// of zero or less is never hit.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    static void Describe(Engine::Content::TypeDescription<SphereCollider>& d);

    // Authored, in local space.
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

protected:
    bool ShapeChanged() const override;
    Bounds BuildWorldShape(const glm::mat4& localToWorld) const override;
    bool IntersectWorldRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit) const override;

private:
    mutable glm::vec3 builtCenter_{0.0f};
    mutable float builtRadius_ = 0.0f;
    mutable glm::vec3 worldCenter_{0.0f};
    mutable float worldRadius_ = 0.0f;
};

} // namespace Engine
