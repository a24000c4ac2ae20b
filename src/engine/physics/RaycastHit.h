// RaycastHit: where a ray met a collider. The collider pointer is valid for the frame in which the
// query ran; code that keeps a hit longer holds an Engine::Ref to the collider instead.
//
// A ray that starts inside a collider (or on its surface, leaving it) hits it at distance 0, at the
// ray's origin, with the normal facing back along the ray.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace Engine
