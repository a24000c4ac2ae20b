// DrawList: one frame as the engine hands it to a render device: the camera, the light, and the
// visible meshes grouped into instanced batches, opaque ones first, then transparent ones (drawn
// back to front, without depth writes). Soft shadows are blobs on the floor: one disc per shadow
// caster, all drawn in one instanced call between the two passes.
//
// The render system owns one DrawList and refills it every frame; its vectors keep their capacity,
// so a steady scene allocates nothing. A device reads it during Submit only.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Mesh;
class Material;

struct DrawInstance {
    glm::mat4 model{1.0f};
    // Multiplies the material's colour (and alpha): customers vary their colours this way.
    glm::vec4 tint{1.0f};
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

struct ShadowBlob {
    glm::vec3 center{0.0f}; // on the floor below the caster
    float radius = 0.5f;
    float strength = 1.0f; // 0 to 1, fainter for a caster high above the floor
};

struct DrawList {
    glm::ivec2 viewport{0, 0};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 clearColor{0.7f, 0.85f, 0.85f};

    // Towards the light (normalised), its colour times intensity, and the hemisphere ambient.
    glm::vec3 lightDirection{0.0f, 1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 skyColor{0.6f};
    glm::vec3 groundColor{0.3f};

    std::vector<DrawBatch> batches; // [0, opaqueBatchCount) opaque, the rest transparent
    std::size_t opaqueBatchCount = 0;
    std::vector<DrawInstance> instances;
    std::vector<ShadowBlob> shadows;

    void Clear() {
        batches.clear();
        instances.clear();
        shadows.clear();
        opaqueBatchCount = 0;
    }
    std::size_t DrawCalls() const { return batches.size() + (shadows.empty() ? 0 : 1); }
    std::uint64_t Triangles() const;
};

} // namespace Engine
