/*
 * Passes each volume's group, parameter name and default through the shared Read and Write, which
 * convert between the 0 to 1 scale and decibels. The current volume is not cached in a field:
 * getters ask the mixer, and the stored setting is only a record that each setter refreshes.
 * RestoreSettings feeds that record back through the same setters.
 */
#include "game/applicationsetup/AudioSection.h"

#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/TypeDescription.h"

#include <algorithm>
#include <cmath>

namespace Larkspur::ApplicationSetup::Settings::Sections {
namespace {

// Null when no world is current; Read then returns the default and Write leaves the mixer alone.
Engine::AudioSystem* Audio() {
    Engine::World* world = Engine::World::Current();
    return world ? &world->GetSystem<Engine::AudioSystem>() : nullptr;
}

} // namespace

void AudioSection::Describe(Engine::Content::TypeDescription<AudioSection>& d) {
    // Required because the fields start out null or 0, and a default volume of 0 would mean -80
    // dB.
    d.Field("masterGroup", &AudioSection::masterGroup).Required();
    d.Field("soundEffectsGroup", &AudioSection::soundEffectsGroup).Required();
    d.Field("musicGroup", &AudioSection::musicGroup).Required();
    d.Field("defaultMasterVolume", &AudioSection::defaultMasterVolume).Required();
    d.Field("defaultEffectsVolume", &AudioSection::defaultEffectsVolume).Required();
    d.Field("defaultMusicVolume", &AudioSection::defaultMusicVolume).Required();
}

// The lower clamp keeps log10 away from 0, where it is minus infinity. For example, 0.5 gives
// about -6 dB.
float AudioSection::ValueToVolume(float value) {
    return 20.0f * std::log10(std::clamp(value, 0.0001f, 1.0f));
}

// Undoes ValueToVolume: -20 dB gives 0.1. Levels above 0 dB, such as +6 dB (about 2), are cut to
// 1.
float AudioSection::VolumeToValue(float volume) {
    return std::clamp(std::pow(10.0f, volume / 20.0f), 0.0f, 1.0f);
}

float AudioSection::Read(const Engine::AudioMixerGroup* group, const char* name, float defaultVolume) const {
    Engine::AudioSystem* audio = Audio();
    float decibels = 0;
    if (audio && group && group->mixer && audio->GetFloat(*group->mixer, name, decibels)) {
        return VolumeToValue(decibels);
    }
    return defaultVolume;
}

void AudioSection::Write(const Engine::AudioMixerGroup* group, const char* name, float defaultVolume,
                         float value) {
    if (Engine::AudioSystem* audio = Audio(); audio && group && group->mixer) {
        audio->SetFloat(*group->mixer, name, ValueToVolume(value));
    }
    // Runs even when nothing was written: without a world, group or mixer, the default is stored
    // and not the value passed in.
    SetValue(Read(group, name, defaultVolume), name);
}

float AudioSection::MasterVolume() const {
    return Read(masterGroup.get(), MasterVolumeName, defaultMasterVolume);
}

void AudioSection::SetMasterVolume(float value) {
    Write(masterGroup.get(), MasterVolumeName, defaultMasterVolume, value);
}

float AudioSection::SoundEffectsVolume() const {
    return Read(soundEffectsGroup.get(), SoundEffectsVolumeName, defaultEffectsVolume);
}

void AudioSection::SetSoundEffectsVolume(float value) {
    Write(soundEffectsGroup.get(), SoundEffectsVolumeName, defaultEffectsVolume, value);
}

float AudioSection::MusicVolume() const {
    return Read(musicGroup.get(), MusicVolumeName, defaultMusicVolume);
}

void AudioSection::SetMusicVolume(float value) {
    Write(musicGroup.get(), MusicVolumeName, defaultMusicVolume, value);
}

// Stored values pass through the clamp again, so with a working mixer parameter a stored 3 is
// applied as 0 dB and stored back as 1.
void AudioSection::RestoreSettings() {
    SetMasterVolume(GetValue(MasterVolumeName, defaultMasterVolume));
    SetSoundEffectsVolume(GetValue(SoundEffectsVolumeName, defaultEffectsVolume));
    SetMusicVolume(GetValue(MusicVolumeName, defaultMusicVolume));
}

} // namespace Larkspur::ApplicationSetup::Settings::Sections
