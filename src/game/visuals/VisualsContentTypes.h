// The visual utilities' authored types: camera-facing planes, canvas cameras, icon wobbles and the
// effects played on sales, unlocks and level-ups.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::Visuals {

void RegisterVisualsContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::Visuals
