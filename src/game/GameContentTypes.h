// The authored types of the game: every data asset, component, struct and enum that content may
// name, by its content name. Each type describes its own fields (its static Describe); the engine's
// components are built into every TypeRegistry. The content database, the validator and the scene
// loader read the table this fills.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur {

void RegisterGameContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur
