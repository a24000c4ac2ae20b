#include "engine/ui/Graphic.h"

#include "engine/ui/UiAtlas.h"

namespace Engine::UI {

const std::vector<UiQuad>& Graphic::Mesh(const MeshContext& context, const UiRect& rect) {
    if (dirty_ || rect != meshRect_ || context.pixelsPerUnit != meshPixelsPerUnit_ ||
        context.atlas.Generation() != meshAtlasGeneration_ || context.defaultFont != meshDefaultFont_ ||
        MeshInputsChanged()) {
        mesh_.clear();
        BuildMesh(context, rect, mesh_);
        dirty_ = false;
        meshRect_ = rect;
        meshPixelsPerUnit_ = context.pixelsPerUnit;
        // A glyph added while building may have grown the atlas; the mesh already accounts for it.
        meshAtlasGeneration_ = context.atlas.Generation();
        meshDefaultFont_ = context.defaultFont;
        ++meshBuilds_;
    }
    return mesh_;
}

} // namespace Engine::UI
