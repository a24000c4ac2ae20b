// The authored types of sound: the engine's clips, mixer, mixer groups and audio sources, the
// sound events and their players, the cash desk's sale effects and the user's audio settings.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Orlo::Modules::SoundEvents {

void RegisterSoundContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Orlo::Modules::SoundEvents
