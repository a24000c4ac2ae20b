/*
 * Places an obstacle's local box through the same conversion as NavMeshFloor, so both reach the
 * builder in one world space, and describes its authored fields.
 */
#include "engine/navigation/NavMeshObstacleBox.h"

#include "engine/content/TypeDescription.h"
#include "engine/navigation/NavMeshBoxPlacement.h"

namespace Engine {

Obstacle NavMeshObstacleBox::ToObstacle() const {
    const auto placement = NavMeshBoxPlacement::FromTransform(GetTransform(), center, size);
    // Filled in Obstacle's member order; reordering that struct would silently mix up centre and
    // size.
    return Obstacle{placement.position, placement.size, placement.yawDegrees};
}

void NavMeshObstacleBox::Describe(Engine::Content::TypeDescription<NavMeshObstacleBox>& d) {
    d.Field("center", &NavMeshObstacleBox::center);
    d.Field("size", &NavMeshObstacleBox::size);
}

} // namespace Engine
