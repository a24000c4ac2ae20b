// Collider: the shape of a scene object for physics queries (ray casts). Abstract: BoxCollider and
// SphereCollider give the shape.
//
// Design decisions:
// - A collider takes part in queries exactly while it is active and enabled: it registers with the
//   World's PhysicsSystem in OnEnable and leaves it in OnDisable (which also runs before
//   destruction). Each registration takes the next number of a counter; queries break distance
//   ties by it, so a collider that is disabled and enabled again counts as registered last.
// - Its layer is the scene object's layer, read at query time; a trigger (isTrigger) is a volume
//   that ray casts may leave out.
// - The world-space shape (and its bounds) is cached and rebuilt lazily, at the next query or
//   GetBounds, when the object's world matrix or the authored shape fields differ from those it was
//   built from. Nothing runs per frame and a query never allocates.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

namespace Engine {

class PhysicsSystem;

class Collider : public Component {
public:
    static void Describe(Engine::Content::TypeDescription<Collider>& d);

    // Authored.
    bool isTrigger = false;

    // The scene object's layer, 0..31.
    int Layer() const;
    // The world-space axis-aligned box around the shape.
    Bounds GetBounds() const;
    // Casts against this collider alone, whatever its layer, trigger flag or enabled state.
    // Fills hit and returns true on a hit no farther than maxDistance; hit is unchanged otherwise.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // Whether the collider is registered with the physics system (it is active and enabled).
    bool IsRegistered() const { return system_ != nullptr; }

protected:
    Collider() = default;

    void OnEnable() final;
    void OnDisable() final;

    // The authored shape fields differ from those the cached shape was built from.
    virtual bool ShapeChanged() const = 0;
    // Rebuilds the derived class's world-space shape from the object's world matrix and its authored
    // fields, and returns its world bounds.
    virtual Bounds BuildWorldShape(const glm::mat4& localToWorld) const = 0;
    // Exact test against the built shape; direction is of unit length and maxDistance >= 0. Sets
    // point, normal and distance of hit (not its collider).
    virtual bool IntersectWorldRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   RaycastHit& hit) const = 0;

    const Bounds& BuiltBounds() const { return bounds_; }

private:
    friend class PhysicsSystem;

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    void RefreshShape() const;
    // The query's inner step: refresh, then the exact test; direction of unit length.
    bool CastNormalized(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit) const;

    PhysicsSystem* system_ = nullptr;
    std::size_t slot_ = kNoSlot;
    std::uint64_t registration_ = 0;
    mutable glm::mat4 builtMatrix_{1.0f};
    mutable Bounds bounds_;
    mutable bool built_ = false;
};

} // namespace Engine
