/*
 * Keeps a flat list of registered colliders and answers ray casts with one linear scan that builds
 * a sorted, bounded result directly in the caller's buffer. Each collider stores its own index in
 * the list, so removal needs no search, and a registration number that breaks ties in distance.
 * Raycast is the same scan with a buffer of one.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Collider.h"

#include <cmath>

namespace Engine {
namespace {

// The fixed order of hits: distance, then registration.
bool Precedes(const RaycastHit& a, std::uint64_t aRegistration, const RaycastHit& b,
              std::uint64_t bRegistration) {
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    return aRegistration < bRegistration;
}

} // namespace

PhysicsSystem::PhysicsSystem(World& /*world*/) {
    colliders_.reserve(kInitialCapacity);
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider.slot_ != Collider::kNoSlot) {
        return;
    }
    // Numbers are never reused, so a collider that registers again moves behind the others in a
    // tie.
    collider.registration_ = nextRegistration_++;
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    const std::size_t slot = collider.slot_;
    if (slot == Collider::kNoSlot) {
        return;
    }
    // Swap with the last: storage order is free, since queries order by registration.
    Collider* last = colliders_.back();
    colliders_[slot] = last;
    last->slot_ = slot;
    colliders_.pop_back();
    // Must come after the swap: when the collider is itself the last entry, last->slot_ = slot has
    // just written to it.
    collider.slot_ = Collider::kNoSlot;
}

int PhysicsSystem::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                                   LayerMask mask, bool includeTriggers) const {
    const float length = glm::length(ray.direction);
    // The negated comparisons also reject NaN, which would pass a plain "<= 0" or "< 0" test.
    if (hits.empty() || !(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f)) {
        return 0;
    }
    const glm::vec3 direction = ray.direction / length;
    const std::size_t capacity = hits.size();
    std::size_t count = 0;
    float limit = maxDistance;

    for (const Collider* collider : colliders_) {
        if (!mask.Contains(collider->Layer()) || (collider->isTrigger && !includeTriggers)) {
            continue;
        }
        RaycastHit candidate;
        if (!collider->CastNormalized(ray.origin, direction, limit, candidate)) {
            continue;
        }
        candidate.collider = const_cast<Collider*>(collider);
        const std::uint64_t registration = collider->registration_;
        if (count == capacity &&
            !Precedes(candidate, registration, hits[count - 1], hits[count - 1].collider->registration_)) {
            continue;
        }
        // Insertion into the sorted prefix; when full, the last (farthest) entry drops out.
        std::size_t index = count < capacity ? count++ : count - 1;
        // With capacity 2 holding distances 3 and 5, a candidate at 4 starts at index 1, stays
        // there because 3 precedes it, and overwrites 5.
        while (index > 0 &&
               Precedes(candidate, registration, hits[index - 1], hits[index - 1].collider->registration_)) {
            hits[index] = hits[index - 1];
            --index;
        }
        hits[index] = candidate;
        if (count == capacity) {
            // A hit at exactly this distance must still get through, since a collider registered
            // earlier can come later in storage.
            limit = hits[count - 1].distance;
        }
    }
    return static_cast<int>(count);
}

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                            bool includeTriggers) const {
    return RaycastNonAlloc(ray, std::span<RaycastHit>(&hit, 1), maxDistance, mask, includeTriggers) == 1;
}

} // namespace Engine
