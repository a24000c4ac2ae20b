/*
 * Registers the types that sound content is made of, so authored data can refer to them by name.
 * The single function takes the registry and adds the engine's audio types, then the sound events
 * and their player, then the game's own components that deal with sound. Each entry pairs a C++
 * type with its content name and states its kind: enum, struct, asset or component.
 */
#include "game/sound/SoundContentTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "game/applicationsetup/MobileDeviceSetup.h"
#include "game/applicationsetup/PlayerSettings.h"
#include "game/market/cashdesks/CashDeskEffects.h"
#include "game/sound/GameEventSounds.h"
#include "game/sound/SoundEvent.h"
#include "game/sound/SoundEventPlayer.h"

namespace Orlo::Modules::SoundEvents {

// The strings are the names used in authored files, as in "type": "SoundEvent", so renaming one
// here means changing the data that uses it.
void RegisterSoundContentTypes(Engine::Content::TypeRegistry& registry) {
    registry.AddEnum<Engine::AudioRolloffMode>("AudioRolloffMode",
                                               {{"Logarithmic", Engine::AudioRolloffMode::Logarithmic},
                                                {"Linear", Engine::AudioRolloffMode::Linear}});
    registry.AddAsset<Engine::AudioClip>("AudioClip");
    registry.AddStruct<Engine::ExposedMixerParameter>("ExposedMixerParameter");
    registry.AddAsset<Engine::AudioMixer>("AudioMixer");
    registry.AddAsset<Engine::AudioMixerGroup>("AudioMixerGroup");
    registry.AddComponent<Engine::AudioSource>("AudioSource");

    // A struct rather than an asset, because it exists only as an element of a SoundEvent's
    // chainedSoundEvents list.
    registry.AddStruct<AdditionalSoundEvent>("AdditionalSoundEvent");
    registry.AddAsset<SoundEvent>("SoundEvent");
    registry.AddComponent<SoundEventPlayer>("SoundEventPlayer");

    registry.AddStruct<Larkspur::ApplicationSetup::Settings::Sections::AudioSection>("AudioSection");
    registry.AddComponent<Larkspur::ApplicationSetup::PlayerSettings>("PlayerSettings");
    registry.AddComponent<Larkspur::ApplicationSetup::MobileDeviceSetup>("MobileDeviceSetup");
    registry.AddComponent<Larkspur::Market::CashDesks::CashDeskEffects>("CashDeskEffects");
    registry.AddComponent<Larkspur::Sound::GameEventSounds>("GameEventSounds");
}

} // namespace Orlo::Modules::SoundEvents
