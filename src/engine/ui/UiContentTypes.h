// The engine's user-interface components and enumerations, registered for content under their
// type names ("Canvas", "RectTransform", "Text", ...).
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Engine::UI {

void RegisterUiContentTypes(Content::TypeRegistry& registry);

} // namespace Engine::UI
