/*
 * Turns an authored shape into triangles and caches them with their bounds. Loading calls Build
 * directly, while a mesh made in code builds on the first request for vertices or bounds. Later
 * changes to the shape's fields do not reach the cached triangles unless Build runs again.
 */
#include "engine/render/Mesh.h"

#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace Engine {
namespace {

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

Mesh::Mesh() : serial_(NextSerial()) {}

Mesh::Mesh(PrimitiveType shape, int segmentCount, float bevel)
    : primitive(shape), segments(segmentCount), roundness(bevel), serial_(NextSerial()) {}

void Mesh::Describe(Content::TypeDescription<Mesh>& d) {
    d.Field("id", &Mesh::id);
    d.Field("primitive", &Mesh::primitive);
    d.Field("segments", &Mesh::segments);
    d.Field("roundness", &Mesh::roundness);
}

const std::vector<MeshVertex>& Mesh::Vertices() const {
    if (!built_) {
        Build();
    }
    return vertices_;
}

glm::vec3 Mesh::BoundsMin() const {
    // Called only for its side effect: it builds the mesh if needed, so that the bounds are filled
    // in.
    Vertices();
    return min_;
}

glm::vec3 Mesh::BoundsMax() const {
    Vertices();
    return max_;
}

void Mesh::Build() const {
    vertices_.clear();
    // Authored counts outside 3 to 64 are pulled in: 0 gives 3 sides, 200 gives 64.
    const int sides = std::clamp(segments, 3, 64);
    switch (primitive) {
    case PrimitiveType::Box:
        MeshPrimitives::AppendBox(vertices_);
        break;
    case PrimitiveType::RoundedBox:
        MeshPrimitives::AppendRoundedBox(vertices_, roundness);
        break;
    case PrimitiveType::Cylinder:
        MeshPrimitives::AppendCylinder(vertices_, sides);
        break;
    case PrimitiveType::Capsule:
        MeshPrimitives::AppendCapsule(vertices_, sides);
        break;
    case PrimitiveType::Sphere:
        MeshPrimitives::AppendSphere(vertices_, sides);
        break;
    case PrimitiveType::Cone:
        MeshPrimitives::AppendCone(vertices_, sides);
        break;
    case PrimitiveType::Plane:
        MeshPrimitives::AppendPlane(vertices_);
        break;
    case PrimitiveType::Star:
        MeshPrimitives::AppendStar(vertices_, sides, roundness);
        break;
    }
    // Start inverted, so that the first vertex replaces both extremes.
    min_ = glm::vec3(std::numeric_limits<float>::max());
    max_ = glm::vec3(std::numeric_limits<float>::lowest());
    for (const MeshVertex& v : vertices_) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
    // Without vertices the inverted extremes would remain, so the bounds collapse to the origin.
    if (vertices_.empty()) {
        min_ = max_ = glm::vec3(0.0f);
    }
    built_ = true;
}

} // namespace Engine
