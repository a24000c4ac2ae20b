/*
 * Keeps a renderer on the RenderSystem's register exactly between its enable and disable calls;
 * the system does the drawing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void MeshRenderer::Describe(Content::TypeDescription<MeshRenderer>& d) {
    d.Field("mesh", &MeshRenderer::mesh).Required();
    d.Field("material", &MeshRenderer::material).Required();
    d.Field("castShadow", &MeshRenderer::castShadow);
    d.Field("shadowRadius", &MeshRenderer::shadowRadius);
}

void MeshRenderer::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Register(*this);
}

void MeshRenderer::OnDisable() {
    // The lookup may find no render system, and then there is nothing to leave.
    if (auto* system = GetWorld().FindSystem<RenderSystem>()) {
        system->Unregister(*this);
    }
}

} // namespace Engine
