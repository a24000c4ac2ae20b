// The authored types of the unlock panels, the section object purchase buttons and the section
// unlocks view.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::UI {

void RegisterUnlockContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::UI
