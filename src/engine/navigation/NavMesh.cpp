/*
 * Keeps a Detour mesh together with its build data and gives the mesh back through dtFreeNavMesh
 * when destroyed.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>

namespace Engine {

NavMesh::NavMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings, const glm::vec3& boundsMin,
                 const glm::vec3& boundsMax, int polygonCount)
    : mesh_(mesh), settings_(settings), boundsMin_(boundsMin), boundsMax_(boundsMax),
      polygonCount_(polygonCount) {}

NavMesh::~NavMesh() {
    dtFreeNavMesh(mesh_);
}

} // namespace Engine
