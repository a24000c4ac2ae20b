// NavMesh: a built Detour navigation mesh (one tile) with the settings it was built for. It is
// immutable once built, so one mesh may be shared by several NavigationSystems (tests and
// benchmarks build it once); each system keeps its own queries and crowd over it.
//
// Polygons carry the flag kWalkableFlag and the area RC_WALKABLE_AREA (63); queries include every
// flag, so the flag is there for later area kinds.
#pragma once

#include "engine/navigation/NavMeshBuildSettings.h"

#include <glm/glm.hpp>

class dtNavMesh;

namespace Engine {

class NavMesh {
public:
    static constexpr unsigned short kWalkableFlag = 1;

    // Takes ownership of mesh (freed with dtFreeNavMesh).
    NavMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const glm::vec3& boundsMin,
            const glm::vec3& boundsMax, int polygonCount);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Detour's queries and crowds take a non-const mesh but only read it.
    dtNavMesh& Detour() const { return *mesh_; }
    const NavMeshBuildSettings& Settings() const { return settings_; }
    const glm::vec3& BoundsMin() const { return boundsMin_; }
    const glm::vec3& BoundsMax() const { return boundsMax_; }
    int PolygonCount() const { return polygonCount_; }

private:
    dtNavMesh* mesh_;
    NavMeshBuildSettings settings_;
    glm::vec3 boundsMin_;
    glm::vec3 boundsMax_;
    int polygonCount_;
};

} // namespace Engine
