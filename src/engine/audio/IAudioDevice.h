// IAudioDevice: what the engine asks of a sound backend. The engine's AudioSystem owns the model
// (sources, mixer parameters, listener) and each frame hands every playing source to the device as
// a voice with its settings; the device mixes. Backends: HeadlessAudioDevice (no sound, every
// voice's state kept for tests and simulation) and the OpenAL backend of the desktop build.
//
// Timing contract: the device's clock is the sum of the unscaled frame times given to Update. A
// voice started with Play begins at the device's current time; a voice that does not loop stops by
// itself once its clip has played through at its pitch.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>

namespace Engine {

class AudioClip;

enum class AudioRolloffMode : std::uint8_t { Logarithmic, Linear };

struct VoiceSettings {
    // Linear gain: the source's volume times the gain of its mixer group and the group's parents.
    float gain = 1;
    float pitch = 1;
    // 0: heard the same everywhere (2D); 1: placed in the world and attenuated by distance.
    float spatialBlend = 0;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    float dopplerLevel = 1;
    glm::vec3 position{0.0f};
    bool loop = false;
};

// The attenuation by distance of the model: full up to minDistance, then falling linearly to 0 at
// maxDistance (linear roll-off), or as minDistance / distance (logarithmic), blended with 1 by the
// spatial blend.
float DistanceAttenuation(const VoiceSettings& settings, const glm::vec3& listener);

using VoiceId = std::uint32_t;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    virtual std::string_view Name() const = 0;
    // False when the device plays nothing audible (headless, or no sound device was found).
    virtual bool Audible() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Starts the clip from its beginning (restarts a playing voice).
    virtual void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                      const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    // Playing and not paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float PlaybackTime(VoiceId voice) const = 0;

    virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Once per frame, after the frame's Apply calls.
    virtual void Update(float unscaledDeltaTime) = 0;
};

} // namespace Engine
