#include "engine/navigation/NavMeshFloor.h"

#include "engine/navigation/NavMeshBoxPlacement.h"

namespace Engine {

WalkableArea NavMeshFloor::ToWalkableArea() const {
    const auto placement = NavMeshBoxPlacement::FromTransform(GetTransform(), center, size);
    return WalkableArea{placement.position, placement.size, placement.yawDegrees};
}

} // namespace Engine
