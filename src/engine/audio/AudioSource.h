// AudioSource: plays one clip at a time from its scene object, through a mixer group. The fields
// are the source's settings and may change at any time; the AudioSystem hands them to the device
// every frame. Playing needs the object to be active and the component enabled; disabling either
// stops the sound.
//
// Placement: with a spatial blend of 1 the source is heard from its object's position by the
// listener (the object tagged "MainCamera"), at full volume up to minDistance and fading to
// maxDistance by the roll-off; with 0 it is heard the same everywhere.
#pragma once

#include "engine/audio/IAudioDevice.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    // Where the sound goes; none plays straight to the master output.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    float dopplerLevel = 1;
    bool loop = false;
    bool playOnAwake = false;

    static void Describe(Content::TypeDescription<AudioSource>& d);

    // Starts the clip from its beginning; nothing without a clip or while inactive or disabled.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True while the clip plays (not paused, not over).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float Time() const;
    // The device's voice of this source, 0 before the first Play.
    VoiceId Voice() const { return voice_; }

    // The settings as the device gets them: volume times the gain of the output group chain.
    VoiceSettings CurrentSettings() const;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
    VoiceId voice_ = 0;
    bool paused_ = false;
    int systemSlot_ = -1;
};

} // namespace Engine
