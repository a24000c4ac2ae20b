// Material: how a mesh's surface looks, authored in content ({"type": "Material", "id": "...",
// "color": [0.95, 0.91, 0.82]}). Colours are linear 0..1 RGB; `alpha` below 1 draws the surface in
// the transparent pass, after every opaque one. A lit surface takes the scene's directional light
// and hemisphere ambient; an unlit one shows its colour as is (signs, lamps that glow). `emission`
// adds the colour again on top of the lighting (0 none, 1 as bright as unlit). `texture` names an
// image of the content folder; when empty (or not loadable) the surface is its plain colour.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescription.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

namespace Engine {

class Material : public Asset {
public:
    // Authored.
    std::string id;
    glm::vec3 color{1.0f};
    float alpha = 1.0f;
    bool lit = true;
    float emission = 0.0f;
    std::string texture;

    Material();
    static void Describe(Content::TypeDescription<Material>& d);
    std::string_view TypeName() const override { return "Material"; }

    bool Transparent() const { return alpha < 1.0f; }
    // Stable for the life of the process and never reused: draw lists sort and batch by it.
    std::uint64_t Serial() const { return serial_; }

private:
    std::uint64_t serial_;
};

} // namespace Engine
