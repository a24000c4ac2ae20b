// NavMeshFloor: marks its scene object as walkable floor for NavigationSystem::BuildFromScene. The
// floor is a box in the object's local space (centre, size) whose top face is walkable; a size.y of
// 0 makes it a quad. Only active and enabled floors are gathered, with their world placement at the
// time of the build (NavMeshBoxPlacement says how the transform is read). Editing a floor later
// changes nothing until the mesh is built again.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Engine {

class NavMeshFloor : public Component {
public:
    static void Describe(Engine::Content::TypeDescription<NavMeshFloor>& d);

    // Authored, in local space.
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f, 0.0f, 1.0f};

    WalkableArea ToWalkableArea() const;
};

} // namespace Engine
