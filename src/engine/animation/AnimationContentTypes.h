// The engine's animation types as content names them: the AnimatorController asset with its
// parameters, layers and states, and the Animator component. Every TypeRegistry adds them with the
// engine's other own types.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Engine {

void RegisterAnimationContentTypes(Content::TypeRegistry& registry);

} // namespace Engine
