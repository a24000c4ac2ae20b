// The generators behind Mesh: each appends flat-shaded triangles (three vertices per face, counter-
// clockwise seen from outside) to a vertex list. Sizes are as documented in Mesh.h.
#pragma once

#include "engine/render/Mesh.h"

#include <vector>

namespace Engine::MeshPrimitives {

void AppendBox(std::vector<MeshVertex>& out);
void AppendRoundedBox(std::vector<MeshVertex>& out, float roundness);
void AppendCylinder(std::vector<MeshVertex>& out, int segments);
void AppendCapsule(std::vector<MeshVertex>& out, int segments);
void AppendSphere(std::vector<MeshVertex>& out, int segments);
void AppendCone(std::vector<MeshVertex>& out, int segments);
void AppendPlane(std::vector<MeshVertex>& out);
void AppendStar(std::vector<MeshVertex>& out, int points, float innerRadius);

} // namespace Engine::MeshPrimitives
