// PhysicsSystem: the World's physics queries. Colliders register with it while they are active and
// enabled; it answers ray casts against them. There is no simulation, so it has nothing to do per
// frame: each collider refreshes its cached world shape lazily when a query reaches it.
//
// Order of hits (fixed): nearest first by distance; equal distances in the order the colliders
// registered (the order in which they were last enabled). When more colliders are hit than the
// caller's buffer holds, the nearest ones are kept, in that same order. The result therefore does
// not depend on how the system stores its colliders.
//
// Filters: a collider is tested when its layer is in the mask and, unless includeTriggers, when it
// is not a trigger. Hits are at most maxDistance away (inclusive). A ray with a zero or non-finite
// direction, or a negative maxDistance, hits nothing. Queries never allocate.
//
// Cost: linear in the registered colliders (a box rejects by its world bounds first). Once the
// buffer is full, farther shapes are rejected at the distance of the last kept hit.
#pragma once

#include "engine/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Engine {

class Collider;

class PhysicsSystem final : public IWorldSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsSystem(World& world);

    SystemPhase Phase() const override { return SystemPhase::Render; }
    void Step(World& /*world*/) override {}

    // Writes up to hits.size() hits into hits, in the order above, and returns how many it wrote.
    // Entries past the returned count are left as they were.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(), bool includeTriggers = true) const;
    // The nearest hit (ties as above), for pointer picking. hit is unchanged when nothing is hit.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::Everything(), bool includeTriggers = true) const;

    std::size_t ColliderCount() const { return colliders_.size(); }

private:
    friend class Collider;

    // Enough for a market's shelves, desks, triggers and customers before the list grows.
    static constexpr std::size_t kInitialCapacity = 512;

    void Register(Collider& collider);
    void Unregister(Collider& collider);

    std::vector<Collider*> colliders_;
    std::uint64_t nextRegistration_ = 0;
};

} // namespace Engine
