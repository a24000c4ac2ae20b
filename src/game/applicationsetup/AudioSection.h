// AudioSection: the user's three volumes (master, sound effects, music), each from 0 to 1. A volume
// lives in its mixer group's exposed parameter of the same name ("MasterVolume",
// "SoundEffectsVolume", "MusicVolume"), in decibels, and is kept in the preferences under that name.
//
// Reading a volume asks the mixer for the parameter and converts it back (the default volume when
// the mixer lacks it). Setting one writes the parameter, reads the volume back and stores what was
// read: so 0 is mixed at -80 dB and stored as 0.0001, and a group whose mixer lacks the parameter
// stores its default. RestoreSettings applies the stored volumes (or the defaults on a first start,
// which are then stored), master first, then effects, then music.
#pragma once

#include "game/applicationsetup/SettingsSection.h"

#include <memory>

namespace Engine {
class AudioMixerGroup;
namespace Content {
template <class T> class TypeDescription;
}
} // namespace Engine

namespace Larkspur::ApplicationSetup::Settings::Sections {

class AudioSection : public SettingsSection {
public:
    static constexpr const char* MasterVolumeName = "MasterVolume";
    static constexpr const char* SoundEffectsVolumeName = "SoundEffectsVolume";
    static constexpr const char* MusicVolumeName = "MusicVolume";

    std::shared_ptr<Engine::AudioMixerGroup> masterGroup;
    std::shared_ptr<Engine::AudioMixerGroup> soundEffectsGroup;
    std::shared_ptr<Engine::AudioMixerGroup> musicGroup;
    float defaultMasterVolume = 0;
    float defaultEffectsVolume = 0;
    float defaultMusicVolume = 0;

    static void Describe(Engine::Content::TypeDescription<AudioSection>& d);

    float DefaultMasterVolume() const { return defaultMasterVolume; }
    float DefaultEffectsVolume() const { return defaultEffectsVolume; }
    float DefaultMusicVolume() const { return defaultMusicVolume; }

    float MasterVolume() const;
    void SetMasterVolume(float value);
    float SoundEffectsVolume() const;
    void SetSoundEffectsVolume(float value);
    float MusicVolume() const;
    void SetMusicVolume(float value);

    void RestoreSettings();

    // Decibels = 20 log10(value clamped to [0.0001, 1]): 1 gives 0 dB, 0 gives -80 dB.
    static float ValueToVolume(float value);
    // Value = 10^(decibels / 20), clamped to [0, 1].
    static float VolumeToValue(float volume);

private:
    float Read(const Engine::AudioMixerGroup* group, const char* name, float defaultVolume) const;
    void Write(const Engine::AudioMixerGroup* group, const char* name, float defaultVolume, float value);
};

} // namespace Larkspur::ApplicationSetup::Settings::Sections
