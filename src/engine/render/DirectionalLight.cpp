/*
 * Describes the light's authored fields and keeps it registered with the render system while
 * enabled. Disabling looks the system up with FindSystem and does nothing when there is none.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

void DirectionalLight::Describe(Content::TypeDescription<DirectionalLight>& d) {
    d.Field("color", &DirectionalLight::color);
    d.Field("intensity", &DirectionalLight::intensity);
    d.Field("skyColor", &DirectionalLight::skyColor);
    d.Field("groundColor", &DirectionalLight::groundColor);
}

void DirectionalLight::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Register(*this);
}

void DirectionalLight::OnDisable() {
    if (auto* system = GetWorld().FindSystem<RenderSystem>()) {
        system->Unregister(*this);
    }
}

} // namespace Engine
