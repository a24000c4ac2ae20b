// The engine's own authored components, which every TypeRegistry knows from its construction (as
// it knows "SceneObject" and "Template"): a scene can always name them, and a game's registration
// lists only the game's types. Each component describes its fields beside its type.
#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshFloor.h"
#include "engine/navigation/NavMeshObstacleBox.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/ui/UiContentTypes.h"

namespace Engine::Content {

void TypeRegistry::AddEngineTypes() {
    // Navigation: walkable floors and obstacles of the mesh, and agents (tuned at run time, so with
    // nothing to author).
    AddComponent<NavMeshFloor>("NavMeshFloor");
    AddComponent<NavMeshObstacleBox>("NavMeshObstacleBox");
    AddComponent<NavMeshAgent>("NavMeshAgent");
    // Physics: the shapes that ray casts hit.
    AddComponent<BoxCollider>("BoxCollider");
    AddComponent<SphereCollider>("SphereCollider");
    // Rendering: meshes, materials, cameras, renderers and the light.
    RegisterRenderContentTypes(*this);
    // The user interface: canvases, rect transforms, text, images, controls and the event system.
    UI::RegisterUiContentTypes(*this);
}

} // namespace Engine::Content
