// Vector helpers that the engine's math library does not have.
#pragma once

#include <glm/glm.hpp>

namespace Larkspur {

class VectorMath {
public:
    // The point of the segment A–B nearest to P. A segment whose ends coincide has only one point,
    // its first end.
    static glm::vec3 GetNearestPointOnLine(const glm::vec3& lineA, const glm::vec3& lineB,
                                           const glm::vec3& point);
};

} // namespace Larkspur
