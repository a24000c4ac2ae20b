// BoxCollider: a box given by its center and size in the scene object's local space, so it turns,
// scales and shears with the object's world transform (a rotated child of a non-uniformly scaled
// parent is a parallelepiped, as it is drawn).
//
// A ray is tested in the box's local space, where the box is axis-aligned: the ray is mapped by the
// inverse world matrix without renormalizing, so the ray parameter there is the world distance.
// The face normal is brought back by the inverse transpose. Negative size components count as
// positive; a world transform with a zero scale axis flattens the box, and a flat box is never hit.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    static void Describe(Engine::Content::TypeDescription<BoxCollider>& d);

    // Authored, in local space.
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

protected:
    bool ShapeChanged() const override;
    Bounds BuildWorldShape(const glm::mat4& localToWorld) const override;
    bool IntersectWorldRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit) const override;

private:
    mutable glm::vec3 builtCenter_{0.0f};
    mutable glm::vec3 builtSize_{0.0f};
    mutable glm::vec3 localMin_{0.0f};
    mutable glm::vec3 localMax_{0.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable glm::mat3 normalToWorld_{1.0f};
    mutable bool degenerate_ = false;
};

} // namespace Engine
