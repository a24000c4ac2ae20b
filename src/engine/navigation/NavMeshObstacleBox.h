// NavMeshObstacleBox: marks its scene object as an obstacle cut out of the navigation mesh by
// NavigationSystem::BuildFromScene (shelves, desks, tables). The obstacle is a box in the object's
// local space (centre, size). Like NavMeshFloor it is read once, at the build: it does not carve
// the mesh at run time, so a moving obstacle needs a rebuild.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Engine {

class NavMeshObstacleBox : public Component {
public:
    static void Describe(Engine::Content::TypeDescription<NavMeshObstacleBox>& d);

    // Authored, in local space.
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    Obstacle ToObstacle() const;
};

} // namespace Engine
