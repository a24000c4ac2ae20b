/*
 * Turns boxes for floors and obstacles into a Detour mesh. Build collects the floor triangles and
 * their bounds, converts the settings from metres to cells, runs the Recast steps and packs the
 * result for Detour. Each step reads what an earlier one produced, so their order is fixed.
 * Intermediate results sit in RecastPtr owners, so leaving through Fail frees them; only the
 * packed tile data is freed by hand until the Detour mesh takes it over.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include "engine/core/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Contour and polygon shaping, as Recast's own sample sets them.
constexpr float kMaxEdgeLength = 12.0f;         // metres; long walls are split for better paths
// At the default cell size of 0.15 m this lets an outline stray about 0.2 m.
constexpr float kMaxSimplificationError = 1.3f; // cells of deviation from the voxel outline
// Detour's own limit for a polygon; dtCreateNavMeshData refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;
constexpr float kMergeRegionArea = 10.0f;          // square metres; smaller regions join neighbours
constexpr float kDetailSampleDistanceCells = 6.0f; // detail height samples every 6 cells
constexpr float kDetailSampleMaxErrorCells = 1.0f; // in cell heights
// Vertical room around the floors' tops in the voxel grid, in cells.
constexpr float kVerticalMarginCells = 10.0f;
// Floors are lowered by this fraction of a cell before rasterizing: Recast rounds a surface up to
// the next cell boundary, and a floor lying exactly on one (every floor at the lowest level, which
// is a whole number of cells above the grid's bottom) would otherwise float a cell high.
constexpr float kSurfaceBiasCells = 0.01f;

// Routes Recast's error messages to the engine log; timers stay off.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            LogError("Navigation mesh build: " + std::string(message, static_cast<std::size_t>(length)));
        }
    }
};

// Recast and Detour objects come from the libraries' own allocators, so each type needs its
// matching free function instead of delete.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The four corners of a box's horizontal rectangle at height y, in order around it.
std::array<glm::vec3, 4> Footprint(const glm::vec3& center, const glm::vec3& size, float yawDegrees,
                                   float y) {
    // Worked example: at yaw 90 axisX is (0, 0, -1) and axisZ is (1, 0, 0), so a 4 x 2 box covers
    // 2 m along world X and 4 m along world Z. The absolute sizes make a negative size give the
    // same rectangle.
    const float yaw = glm::radians(yawDegrees);
    // +X and +Z turned about +Y by yaw (the Transform convention).
    const glm::vec3 axisX(std::cos(yaw), 0.0f, -std::sin(yaw));
    const glm::vec3 axisZ(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 hx = axisX * (std::abs(size.x) * 0.5f);
    const glm::vec3 hz = axisZ * (std::abs(size.z) * 0.5f);
    const glm::vec3 base(center.x, y, center.z);
    return {base - hx - hz, base + hx - hz, base + hx + hz, base - hx + hz};
}

// Cell sizes are divisors in Build, so zero is refused. Radius, climb and region area may be zero.
// NaN fails too, since a comparison with it is false.
bool ValidSettings(const NavMeshBuildSettings& s) {
    return s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentHeight > 0.0f && s.agentRadius >= 0.0f &&
           s.agentMaxClimb >= 0.0f && s.minRegionArea >= 0.0f;
}

std::shared_ptr<NavMesh> Fail(const char* what) {
    LogError(std::string("Navigation mesh build failed: ") + what);
    return nullptr;
}

} // namespace

std::shared_ptr<NavMesh> NavMeshBuilder::Build(const NavMeshSource& source, const NavMeshBuildSettings& s) {
    if (!ValidSettings(s)) {
        return Fail("invalid settings (cell sizes and agent height must be positive)");
    }

    // Floor top faces as two triangles each, and the bounds of the voxel grid.
    std::vector<float> triangleVerts;
    // Two triangles of three vertices with three coordinates make 18 floats per floor.
    triangleVerts.reserve(source.floors.size() * 18);
    glm::vec3 bmin(std::numeric_limits<float>::max());
    glm::vec3 bmax(std::numeric_limits<float>::lowest());
    for (const WalkableArea& floor : source.floors) {
        // A floor without area would give degenerate triangles. If every floor is skipped here,
        // the build ends below with "no walkable floor".
        if (floor.size.x == 0.0f || floor.size.z == 0.0f) {
            continue;
        }
        const float top = floor.position.y + std::abs(floor.size.y) * 0.5f;
        const auto c = Footprint(floor.position, floor.size, floor.yawDegrees, top);
        for (int index : {0, 1, 2, 0, 2, 3}) {
            const glm::vec3& v = c[static_cast<std::size_t>(index)];
            // Only the rasterized copy is lowered. The bounds take the true height, which keeps
            // the grid's bottom a whole number of cells under the lowest floor.
            triangleVerts.insert(triangleVerts.end(), {v.x, v.y - kSurfaceBiasCells * s.cellHeight, v.z});
            bmin = glm::min(bmin, v);
            bmax = glm::max(bmax, v);
        }
    }
    if (triangleVerts.empty()) {
        return Fail("no walkable floor");
    }
    // With the defaults the grid starts 1 m below the lowest top face and ends 2.8 m above the
    // highest, leaving room for an agent standing there.
    bmin.y -= kVerticalMarginCells * s.cellHeight;
    bmax.y += s.agentHeight + kVerticalMarginCells * s.cellHeight;

    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = 45.0f; // floors are level; unused by this pipeline
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more able than the real one. The defaults give 18 cells of height, 3 of climb and 2 of
    // radius; a radius of 0.25 m would also become 2 cells, or 0.3 m.
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / config.cs);
    config.maxSimplificationError = kMaxSimplificationError;
    // Recast counts areas in cells: at 0.15 m a cell covers 0.0225 square metres, so 1 square
    // metre becomes 44 cells and the merge area 444.
    config.minRegionArea = static_cast<int>(s.minRegionArea / (config.cs * config.cs));
    config.mergeRegionArea = static_cast<int>(kMergeRegionArea / (config.cs * config.cs));
    config.maxVertsPerPoly = kMaxVertsPerPoly;
    config.detailSampleDist = kDetailSampleDistanceCells * config.cs;
    config.detailSampleMaxError = kDetailSampleMaxErrorCells * config.ch;
    rcVcopy(config.bmin, &bmin.x);
    rcVcopy(config.bmax, &bmax.x);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    BuildContext context;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return Fail("heightfield");
    }
    const int triangleCount = static_cast<int>(triangleVerts.size() / 9);
    // Triangles are marked walkable directly instead of by slope, so their winding has no effect.
    const std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&context, triangleVerts.data(), areas.data(), triangleCount, *solid,
                              config.walkableClimb)) {
        return Fail("rasterization");
    }
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    // Closes floor that has another floor too close above it: with the defaults, a gap of under 18
    // cells. Obstacles are not in the heightfield, so they play no part here.
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
        return Fail("compact heightfield");
    }
    // The compact heightfield holds its own copy of the spans, so the larger structure can go
    // early.
    solid.reset();

    // Obstacles close every floor span whose clearance [y, y + agentHeight] the box reaches into.
    for (const Obstacle& obstacle : source.obstacles) {
        const float halfHeight = std::abs(obstacle.size.y) * 0.5f;
        const float bottom = obstacle.position.y - halfHeight;
        const float top = obstacle.position.y + halfHeight;
        const auto c = Footprint(obstacle.position, obstacle.size, obstacle.yawDegrees, 0.0f);
        // The test is on the height of the floor under the box. With a 1.8 m agent, a box from 0
        // to 1 m closes floors between -1.8 and 1 m, while a beam whose underside is at 2 m closes
        // them only from 0.2 m and leaves a floor at 0 open. The corners' own height is ignored,
        // hence the 0 given to Footprint.
        rcMarkConvexPolyArea(&context, &c[0].x, 4, bottom - s.agentHeight, top, RC_NULL_AREA, *compact);
    }

    // Must follow the obstacle stamping; eroding earlier would keep agents' centres away from the
    // floor edges but not from the obstacles.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) {
        return Fail("erosion by the agent radius");
    }
    // The watershed partition reads the distance field, so that is built first. The border size is
    // 0 because no neighbouring tile has to be matched.
    if (!rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return Fail("regions");
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return Fail("contours");
    }
    RecastPtr<rcPolyMesh> polyMesh(rcAllocPolyMesh());
    if (!polyMesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polyMesh)) {
        return Fail("polygon mesh");
    }
    // An empty polygon mesh is not an error to Recast, so it is caught here, where the cause can
    // be named.
    if (polyMesh->npolys == 0) {
        return Fail("nothing walkable is left once obstacles and the agent radius are taken out");
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact heightfield, which therefore has to live until this
    // point.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polyMesh, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return Fail("detail mesh");
    }
    // Detour's query filter passes a polygon only if it has one of the included flags, and Recast
    // leaves flags at zero. Without this loop queries would find nothing to walk on.
    for (int i = 0; i < polyMesh->npolys; ++i) {
        polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? NavMesh::kWalkableFlag : 0;
    }

    // These pointers borrow from polyMesh and detail, which must outlive dtCreateNavMeshData.
    // Agent sizes are in metres here, not in cells as in config.
    dtNavMeshCreateParams params{};
    params.verts = polyMesh->verts;
    params.vertCount = polyMesh->nverts;
    params.polys = polyMesh->polys;
    params.polyAreas = polyMesh->areas;
    params.polyFlags = polyMesh->flags;
    params.polyCount = polyMesh->npolys;
    params.nvp = polyMesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polyMesh->bmin);
    rcVcopy(params.bmax, polyMesh->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return Fail("Detour tile data");
    }
    RecastPtr<dtNavMesh> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return Fail("Detour mesh allocation");
    }
    // DT_TILE_FREE_DATA passes the data to the mesh only when init succeeds; after a failure it
    // still belongs to this function.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("Detour mesh initialisation");
    }
    // Bounds of the polygons themselves (the grid's bounds include the margins).
    glm::vec3 meshMin(std::numeric_limits<float>::max());
    glm::vec3 meshMax(std::numeric_limits<float>::lowest());
    for (int i = 0; i < polyMesh->nverts; ++i) {
        const unsigned short* v = &polyMesh->verts[i * 3];
        // Vertices are stored as whole cells from the grid's corner: an x of 20 at 0.15 m lies 3 m
        // from bmin.
        const glm::vec3 p(polyMesh->bmin[0] + v[0] * polyMesh->cs, polyMesh->bmin[1] + v[1] * polyMesh->ch,
                          polyMesh->bmin[2] + v[2] * polyMesh->cs);
        meshMin = glm::min(meshMin, p);
        meshMax = glm::max(meshMax, p);
    }
    // release() ends the RecastPtr's ownership, so the Detour mesh is not freed when this function
    // returns.
    return std::make_shared<NavMesh>(mesh.release(), s, meshMin, meshMax, polyMesh->npolys);
}

} // namespace Engine
