/*
 * Converts decibels to linear gain, binds the mixer and group assets to their authored fields, and
 * looks up exposed parameters by name.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/content/TypeDescription.h"

#include <cmath>

namespace Engine {

float DecibelsToGain(float decibels) {
    // At the floor the result is exactly 0, where the formula would still give 0.0001. Above it, 0
    // dB gives 1 and -20 dB gives 10^-1 = 0.1.
    return decibels <= SilentDecibels ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

void ExposedMixerParameter::Describe(Content::TypeDescription<ExposedMixerParameter>& d) {
    d.Field("name", &ExposedMixerParameter::name).Required();
    d.Field("defaultValue", &ExposedMixerParameter::defaultValue);
}

void AudioMixer::Describe(Content::TypeDescription<AudioMixer>& d) {
    d.Field("exposedParameters", &AudioMixer::exposedParameters);
}

// The first match wins if a name is listed twice. The pointer refers into the vector, so it holds
// only until exposedParameters changes.
const ExposedMixerParameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const ExposedMixerParameter& parameter : exposedParameters) {
        if (parameter.name == name) {
            return &parameter;
        }
    }
    return nullptr;
}

void AudioMixerGroup::Describe(Content::TypeDescription<AudioMixerGroup>& d) {
    d.Field("groupName", &AudioMixerGroup::groupName);
    d.Field("mixer", &AudioMixerGroup::mixer).Required();
    d.Field("parent", &AudioMixerGroup::parent);
    d.Field("volumeParameter", &AudioMixerGroup::volumeParameter);
}

} // namespace Engine
