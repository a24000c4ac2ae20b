// NavMeshBuilder: builds a NavMesh from a NavMeshSource with Recast, as one Detour tile.
//
// Pipeline: the floors' top faces are rasterized as walkable voxels; obstacles are not rasterized
// but stamped out of the compact heightfield as unwalkable footprints (so a shelf never leaves a
// walkable island on its top, and the floor under it is closed even though the box is hollow to the
// rasterizer); the walkable area is then eroded by the agent radius, partitioned into regions by
// watershed, traced into contours and turned into convex polygons with a height detail mesh.
//
// Why one tile: a market is a few 20 x 20 m sections in a row, about 530 x 130 cells at 0.15 m,
// which builds in milliseconds; tiles would only pay off for streaming or local rebuilds, which the
// game does not do (the mesh is built once when the scene loads).
//
// Floor edges are not treated as ledges: a floor box stands for ground bounded by walls, so agents
// keep agentRadius from its edge and no more.
//
// Failure: an empty source, bad settings or a failed Recast step log an error (naming the step)
// and give null; nothing throws.
#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

#include <memory>

namespace Engine {

class NavMeshBuilder {
public:
    static std::shared_ptr<NavMesh> Build(const NavMeshSource& source,
                                          const NavMeshBuildSettings& settings = {});
};

} // namespace Engine
