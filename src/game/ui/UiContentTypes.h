// Registers the game's interface components (HUD presenters and elements) for content.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::UI {

void RegisterUiContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::UI
