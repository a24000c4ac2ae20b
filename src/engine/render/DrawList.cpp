/*
 * Totals a frame's triangles, counting a batch's mesh once per instance and each shadow blob as
 * two.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Mesh.h"

namespace Engine {

std::uint64_t DrawList::Triangles() const {
    std::uint64_t triangles = shadows.size() * 2;
    for (const DrawBatch& batch : batches) {
        triangles += static_cast<std::uint64_t>(batch.mesh->TriangleCount()) * batch.instanceCount;
    }
    return triangles;
}

} // namespace Engine
