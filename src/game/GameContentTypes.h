// The authored types of the game: every data asset, component, struct and enum that content may
// name, with its fields. The content database, the validator and the scene loader read this table.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur {

void RegisterGameContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur
