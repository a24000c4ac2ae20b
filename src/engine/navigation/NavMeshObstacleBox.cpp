#include "engine/navigation/NavMeshObstacleBox.h"

#include "engine/navigation/NavMeshBoxPlacement.h"

namespace Engine {

Obstacle NavMeshObstacleBox::ToObstacle() const {
    const auto placement = NavMeshBoxPlacement::FromTransform(GetTransform(), center, size);
    return Obstacle{placement.position, placement.size, placement.yawDegrees};
}

} // namespace Engine
