// Graphic: the base of everything a canvas draws (Image, Text). A graphic lives on a scene object
// with a RectTransform under a Canvas; the canvas draws its graphics in hierarchy order (parents
// before children, siblings in order) and hits them in the reverse order.
//
// Meshes are kept: a graphic builds its quads when it is first drawn and again only when what it
// shows has changed (its own fields, the size of its rectangle, the pixel density of its canvas or
// the atlas layout). Colour, alpha of canvas groups and clipping are applied at batching and cost
// no rebuild.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiColor.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRect.h"

#include <cstdint>
#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class Font;
class RectTransform;
class UiAtlas;

struct MeshContext {
    UiAtlas& atlas;
    // Screen pixels per canvas unit.
    float pixelsPerUnit;
    const Font* defaultFont;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Whether pointer hits stop at this graphic.
    bool raycastTarget = true;

    template <class Self> static void Describe(Content::TypeDescription<Self>& d);

    // A run-time multiplier of color (the pressed or disabled look of a button).
    const Color& StateTint() const { return stateTint_; }
    void SetStateTint(const Color& tint) { stateTint_ = tint; }
    // Forces the next draw to rebuild the mesh (for changes a subclass cannot see itself).
    void SetMeshDirty() { dirty_ = true; }

    // The quads of the current look, rebuilt first if anything they depend on changed.
    const std::vector<UiQuad>& Mesh(const MeshContext& context, const UiRect& rect);
    // How many times the mesh was built (tests of idle frames read it).
    std::uint32_t MeshBuildCount() const { return meshBuilds_; }

    // Set by the canvas at each layout pass.
    struct Placement {
        const RectTransform* rect = nullptr;
        float alpha = 1;
        bool raycastable = true;
        bool clipped = false;
        UiRect clip;
    };
    const Placement& GetPlacement() const { return placement_; }
    void SetPlacement(const Placement& placement) { placement_ = placement; }

protected:
    Graphic() = default;
    // True when a field the mesh depends on changed since the last build (a subclass compares
    // against what it kept at that build).
    virtual bool MeshInputsChanged() const { return false; }
    virtual void BuildMesh(const MeshContext& context, const UiRect& rect, std::vector<UiQuad>& quads) = 0;

private:
    Color stateTint_{1, 1, 1, 1};
    std::vector<UiQuad> mesh_;
    UiRect meshRect_;
    float meshPixelsPerUnit_ = 0;
    std::uint32_t meshAtlasGeneration_ = 0;
    const Font* meshDefaultFont_ = nullptr;
    bool dirty_ = true;
    std::uint32_t meshBuilds_ = 0;
    Placement placement_;
};

} // namespace Engine::UI

#include "engine/content/TypeDescription.h"

namespace Engine::UI {
template <class Self> void Graphic::Describe(Content::TypeDescription<Self>& d) {
    d.Field("color", &Graphic::color);
    d.Field("raycastTarget", &Graphic::raycastTarget);
}
} // namespace Engine::UI
