// MeshRenderer: draws a mesh with a material at its object's world placement, while the component
// is enabled and its object active. Repeated mesh and material pairs are drawn instanced, so a
// model is cheapest when built from a few shared meshes and materials.
//
// `castShadow` puts a soft round shadow on the floor below the object, `shadowRadius` wide (0: from
// the object's world scale). The tint is set by code (customers' varied colours) and multiplies the
// material's colour; it is not authored.
#pragma once

#include "engine/content/TypeDescription.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <memory>

namespace Engine {

class Mesh;
class Material;
class RenderSystem;

class MeshRenderer : public Component {
public:
    // Authored.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadow = false;
    float shadowRadius = 0.0f;

    static void Describe(Content::TypeDescription<MeshRenderer>& d);

    const glm::vec4& Tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    glm::vec4 tint_{1.0f};
    int renderSlot_ = -1;
};

} // namespace Engine
