// NavMeshBoxPlacement: where a box authored in a scene object's local space (centre and size) lies in
// the world, in the terms a NavMeshSource uses: world centre, world size and turn about +Y. Pitch and
// roll of the object are dropped (navigation boxes stand upright); the lossy scale multiplies the
// size, so a box under a non-uniformly scaled, turned parent is approximated by its upright hull.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

class Transform;

struct NavMeshBoxPlacement {
    glm::vec3 position{0.0f};
    glm::vec3 size{0.0f};
    float yawDegrees = 0.0f;

    static NavMeshBoxPlacement FromTransform(const Transform& transform, const glm::vec3& center,
                                             const glm::vec3& size);
};

} // namespace Engine
