// The engine's render types as content names them: Mesh and Material assets, the PrimitiveType
// enum, and the Camera, MeshRenderer and DirectionalLight components. Every TypeRegistry adds them
// with the engine's other own types.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Engine {

void RegisterRenderContentTypes(Content::TypeRegistry& registry);

} // namespace Engine
