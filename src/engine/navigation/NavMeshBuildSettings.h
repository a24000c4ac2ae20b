// NavMeshBuildSettings: the agent size the mesh is carved for and the voxel resolution of the build.
// The mesh keeps agents' centres agentRadius away from walls and obstacles, so every agent walking
// on it should have a radius no larger than agentRadius. Defaults fit a market customer.
//
// Resolution: Recast voxelizes the floors in cells of cellSize x cellSize x cellHeight. A third of
// the radius or less keeps the erosion close to the true radius; 0.15 m builds a four-section
// market (80 x 20 m) in a few milliseconds.
#pragma once

namespace Engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    // Highest step an agent walks up (where floors of different heights meet).
    float agentMaxClimb = 0.3f;
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    // Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 1.0f;
};

} // namespace Engine
