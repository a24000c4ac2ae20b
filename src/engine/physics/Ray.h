// Ray: a half-line from origin along direction, in world space. The direction need not be of unit
// length: every query normalizes it, so hit distances are always in world units.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

} // namespace Engine
