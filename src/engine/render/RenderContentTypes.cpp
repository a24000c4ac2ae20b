/*
 * Enters the render types into a registry, pairing each C++ type with the string that content uses
 * for it. One call does all the work and keeps no state of its own: the registry it is handed
 * holds the result. Assets, components, plain structs and enums each go through their own kind of
 * Add call, and enums also spell out a name for each listed value.
 */
#include "engine/render/RenderContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

void RegisterRenderContentTypes(Content::TypeRegistry& registry) {
    // The pairs are written by hand, so an enumerator added to PrimitiveType gets no name here
    // until it is listed too.
    registry.AddEnum<PrimitiveType>("PrimitiveType", {{"Box", PrimitiveType::Box},
                                                      {"RoundedBox", PrimitiveType::RoundedBox},
                                                      {"Cylinder", PrimitiveType::Cylinder},
                                                      {"Capsule", PrimitiveType::Capsule},
                                                      {"Sphere", PrimitiveType::Sphere},
                                                      {"Cone", PrimitiveType::Cone},
                                                      {"Plane", PrimitiveType::Plane},
                                                      {"Star", PrimitiveType::Star}});
    registry.AddAsset<Mesh>("Mesh");
    registry.AddAsset<Material>("Material");
    registry.AddComponent<Camera>("Camera");
    registry.AddComponent<MeshRenderer>("MeshRenderer");
    registry.AddComponent<DirectionalLight>("DirectionalLight");
    registry.AddEnum<ParticleRenderMode>("ParticleRenderMode", {{"Billboard", ParticleRenderMode::Billboard},
                                                                {"Mesh", ParticleRenderMode::Mesh}});
    registry.AddStruct<ParticleBurst>("ParticleBurst");
    registry.AddComponent<ParticleSystem>("ParticleSystem");
}

} // namespace Engine
