// The audio mixer: groups that sources play through, each feeding its parent, and named parameters
// that the game changes at run time ("exposed" parameters, in decibels). A group's volume parameter
// sets its gain; the gain a source hears through a group is the product of the gains of the group
// and all its parents.
//
//     data/audio/mixer.json   {"type": "AudioMixer", "exposedParameters": [{"name": "MasterVolume"}, ...]}
//     data/audio/music.json   {"type": "AudioMixerGroup", "groupName": "Music", "mixer":
//     "data/audio/mixer.json",
//                              "parent": "data/audio/master.json", "volumeParameter": "MusicVolume"}
//
// The assets are configuration; the current value of each parameter belongs to the World's
// AudioSystem (AudioSystem::SetFloat / GetFloat).
#pragma once

#include "engine/content/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine {

// Decibels of silence: the floor of volume parameters (a gain of 0.0001).
inline constexpr float SilentDecibels = -80.0f;

float DecibelsToGain(float decibels);

struct ExposedMixerParameter {
    std::string name;
    float defaultValue = 0; // decibels

    static void Describe(Content::TypeDescription<ExposedMixerParameter>& d);
};

class AudioMixer : public Asset {
public:
    std::vector<ExposedMixerParameter> exposedParameters;

    static void Describe(Content::TypeDescription<AudioMixer>& d);
    std::string_view TypeName() const override { return "AudioMixer"; }
    const ExposedMixerParameter* FindParameter(std::string_view name) const;
};

class AudioMixerGroup : public Asset {
public:
    std::string groupName;
    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<AudioMixerGroup> parent;
    // The exposed parameter of the mixer that sets this group's volume; empty for a fixed gain of 1.
    std::string volumeParameter;

    static void Describe(Content::TypeDescription<AudioMixerGroup>& d);
    std::string_view TypeName() const override { return "AudioMixerGroup"; }
    const AudioMixer* Mixer() const { return mixer.get(); }
};

} // namespace Engine
