/*
 * Converts a floor's local box to world space each time CollectSceneSource asks, and describes its
 * two authored fields by name.
 */
#include "engine/navigation/NavMeshFloor.h"

#include "engine/content/TypeDescription.h"
#include "engine/navigation/NavMeshBoxPlacement.h"

namespace Engine {

WalkableArea NavMeshFloor::ToWalkableArea() const {
    const auto placement = NavMeshBoxPlacement::FromTransform(GetTransform(), center, size);
    // Aggregate order matters: position and size share a type, so swapping them still compiles.
    return WalkableArea{placement.position, placement.size, placement.yawDegrees};
}

void NavMeshFloor::Describe(Engine::Content::TypeDescription<NavMeshFloor>& d) {
    d.Field("center", &NavMeshFloor::center);
    d.Field("size", &NavMeshFloor::size);
}

} // namespace Engine
