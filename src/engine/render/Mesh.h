// Mesh: triangles generated in code from a primitive shape, authored in content as a small asset
// ({"type": "Mesh", "id": "mesh-box", "primitive": "Box"}). Every primitive is of unit size and
// centred on its origin, except where noted; models scale them through their transforms.
//
//   Box          1 x 1 x 1
//   RoundedBox   1 x 1 x 1 with edges bevelled by `roundness` (0 to 0.5)
//   Cylinder     diameter 1, height 1, `segments` sides
//   Capsule      diameter 1, height 1 (two hemispheres joined by a cylinder of height 0.5)
//   Sphere       diameter 1, `segments` around and half as many rings
//   Cone         base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane        1 x 1 in the XZ plane, facing +Y
//   Star         flat in the XZ plane, facing +Y: `segments` points on a circle of diameter 1, the
//                notches between them at radius `roundness` (a sparkle: 4 points, 0.12)
//
// Faces are flat: three vertices per triangle, each with the face's normal, so the low-poly look
// needs no special shading. The vertices are built once, when the asset is loaded (or on first use
// when made in code), and never change afterwards, so a device may keep its copy for the mesh's life.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescription.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Engine {

enum class PrimitiveType { Box, RoundedBox, Cylinder, Capsule, Sphere, Cone, Plane, Star };

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

class Mesh : public Asset {
public:
    // Authored.
    std::string id;
    PrimitiveType primitive = PrimitiveType::Box;
    int segments = 12;
    float roundness = 0.15f;

    Mesh();
    Mesh(PrimitiveType shape, int segmentCount = 12, float bevel = 0.15f);

    static void Describe(Content::TypeDescription<Mesh>& d);
    std::string_view TypeName() const override { return "Mesh"; }
    void OnAfterLoad() override { Build(); }

    const std::vector<MeshVertex>& Vertices() const;
    std::size_t TriangleCount() const { return Vertices().size() / 3; }
    // Stable for the life of the process and never reused: devices key their buffers by it.
    std::uint64_t Serial() const { return serial_; }
    // Local bounds of the vertices.
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

private:
    void Build() const;

    mutable std::vector<MeshVertex> vertices_;
    mutable glm::vec3 min_{0.0f};
    mutable glm::vec3 max_{0.0f};
    mutable bool built_ = false;
    std::uint64_t serial_;
};

} // namespace Engine
