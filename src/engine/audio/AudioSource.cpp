/*
 * Turns a component's settings into calls on the audio device, reached through the AudioSystem it
 * registers with. Enabling registers the source, which sets system_; before that, playback calls
 * do nothing and the queries return false or 0. The first Play creates a voice, and later plays
 * reuse it. While the source is registered, the system reads CurrentSettings every frame, so a
 * changed field reaches the voice without another Play.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/TypeDescription.h"

namespace Engine {

void AudioSource::Describe(Content::TypeDescription<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip);
    d.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    d.Field("volume", &AudioSource::volume);
    d.Field("pitch", &AudioSource::pitch);
    d.Field("spatialBlend", &AudioSource::spatialBlend);
    d.Field("rolloffMode", &AudioSource::rolloffMode);
    d.Field("minDistance", &AudioSource::minDistance);
    d.Field("maxDistance", &AudioSource::maxDistance);
    d.Field("dopplerLevel", &AudioSource::dopplerLevel);
    d.Field("loop", &AudioSource::loop);
    d.Field("playOnAwake", &AudioSource::playOnAwake);
    d.Action("Play", &AudioSource::Play);
    d.Action("Stop", &AudioSource::Stop);
}

VoiceSettings AudioSource::CurrentSettings() const {
    VoiceSettings settings;
    const float groupGain = system_ ? system_->GroupGain(outputAudioMixerGroup.get()) : 1.0f;
    // A negative volume counts as 0. A volume of 0.5 through groups with a gain of 0.1 gives 0.05.
    settings.gain = std::max(volume, 0.0f) * groupGain;
    settings.pitch = pitch;
    settings.spatialBlend = spatialBlend;
    settings.rolloff = rolloffMode;
    settings.minDistance = minDistance;
    settings.maxDistance = maxDistance;
    settings.dopplerLevel = dopplerLevel;
    settings.position = GetTransform().Position();
    settings.loop = loop;
    return settings;
}

void AudioSource::OnEnable() {
    GetWorld().GetSystem<AudioSystem>().Register(*this);
}

void AudioSource::Start() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // The voice is stopped but kept for a later Play. OnEnable only registers, so enabling again
    // does not by itself resume the sound.
    Stop();
    if (system_) {
        system_->Unregister(*this);
    }
}

void AudioSource::OnDestroy() {
    // Unregister leaves system_ set, so a source that was disabled earlier can still reach the
    // device here; the second Unregister then finds no slot and returns.
    if (system_ && voice_ != 0) {
        system_->Device().DestroyVoice(voice_);
    }
    voice_ = 0;
    if (system_) {
        system_->Unregister(*this);
    }
}

void AudioSource::Play() {
    // system_ stays set after disabling, so the active check is what keeps a disabled source from
    // playing.
    if (!system_ || !clip || !IsActiveAndEnabled()) {
        return;
    }
    IAudioDevice& device = system_->Device();
    if (voice_ == 0) {
        voice_ = device.CreateVoice();
    }
    paused_ = false;
    device.Play(voice_, clip, CurrentSettings());
}

void AudioSource::Stop() {
    paused_ = false;
    if (system_ && voice_ != 0) {
        system_->Device().Stop(voice_);
    }
}

void AudioSource::Pause() {
    // The flag lets repeated calls through only once, and Play and Stop clear it so that a new
    // play never starts out paused.
    if (system_ && voice_ != 0 && !paused_) {
        paused_ = true;
        system_->Device().SetPaused(voice_, true);
    }
}

void AudioSource::UnPause() {
    if (system_ && voice_ != 0 && paused_) {
        paused_ = false;
        system_->Device().SetPaused(voice_, false);
    }
}

bool AudioSource::IsPlaying() const {
    return system_ && voice_ != 0 && system_->Device().IsPlaying(voice_);
}

float AudioSource::Time() const {
    return system_ && voice_ != 0 ? system_->Device().PlaybackTime(voice_) : 0.0f;
}

} // namespace Engine
