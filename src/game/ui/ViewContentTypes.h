// The authored types of the view framework and the upgrade panels.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::UI {

void RegisterViewContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::UI
