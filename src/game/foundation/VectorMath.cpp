/*
 * Projects a point onto a line and clamps the result to the segment's ends.
 */
#include "game/foundation/VectorMath.h"

namespace Larkspur {

glm::vec3 VectorMath::GetNearestPointOnLine(const glm::vec3& lineA, const glm::vec3& lineB,
                                            const glm::vec3& point) {
    const glm::vec3 d = lineB - lineA;
    const float lengthSquared = glm::dot(d, d);
    if (lengthSquared == 0.0f) {
        return lineA;
    }
    // A (0,0,0), B (10,0,0), P (4,3,0): t = 40 / 100 = 0.4, giving (4,0,0).
    const float t = glm::dot(point - lineA, d) / lengthSquared;
    if (t < 0.0f) {
        return lineA;
    }
    if (t > 1.0f) {
        return lineB;
    }
    return lineA + d * t;
}

} // namespace Larkspur
