/*
 * Simulates playback without producing sound: voices advance through their clips on a clock that
 * moves only in Update. A voice's id is its index in voices_ plus one, so lookups are direct and
 * slots are never erased, only marked destroyed. Play, Stop and SetPaused change a voice's state
 * at the current clock time, Apply only stores settings, and Update computes the heard gain, moves
 * the position and ends clips that ran out. Events are recorded only while the history is kept.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float DistanceAttenuation(const VoiceSettings& settings, const glm::vec3& listener) {
    const float blend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0) {
        return 1;
    }
    const float distance = glm::length(settings.position - listener);
    const float minDistance = std::max(settings.minDistance, 0.0f);
    const float maxDistance = std::max(settings.maxDistance, minDistance);
    float attenuation = 1;
    if (distance > minDistance) {
        if (settings.rolloff == AudioRolloffMode::Linear) {
            // With distances 1 and 5, a listener 4 away hears (5 - 4) / (5 - 1) = 0.25. Equal
            // distances leave no range to fade over, so the sound cuts to 0 just past them and the
            // division is skipped.
            attenuation = maxDistance > minDistance
                              ? std::max(0.0f, (maxDistance - distance) / (maxDistance - minDistance))
                              : 0.0f;
        } else {
            // Past maxDistance the level stays where it was instead of reaching 0: with distances
            // 1 and 500 it is 0.25 at 4 and remains 0.002 from 500 on.
            attenuation = distance >= maxDistance ? minDistance / maxDistance : minDistance / distance;
        }
    }
    // A blend of 0.5 with an attenuation of 0.25 gives 0.5 + 0.125 = 0.625.
    return 1 - blend + blend * attenuation;
}

VoiceId HeadlessAudioDevice::CreateVoice() {
    // Reusing a slot resets its state but keeps its id, so an id held after DestroyVoice may come
    // to name a different voice. With the history kept, slots are not reused and old voices stay
    // readable.
    if (!keepHistory_) {
        for (Voice& slot : voices_) {
            if (slot.destroyed) {
                const VoiceId id = slot.id;
                slot = Voice{};
                slot.id = id;
                return id;
            }
        }
    }
    Voice voice;
    voice.id = static_cast<VoiceId>(voices_.size() + 1);
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

HeadlessAudioDevice::Voice* HeadlessAudioDevice::Find(VoiceId voice) {
    if (voice == 0 || voice > voices_.size() || voices_[voice - 1].destroyed) {
        return nullptr;
    }
    return &voices_[voice - 1];
}

// Unlike Find, this also returns destroyed voices, so callers that want live ones must check the
// flag themselves.
const HeadlessAudioDevice::Voice* HeadlessAudioDevice::FindVoice(VoiceId voice) const {
    return voice == 0 || voice > voices_.size() ? nullptr : &voices_[voice - 1];
}

void HeadlessAudioDevice::Record(EventKind kind, const Voice& voice) {
    if (keepHistory_) {
        history_.push_back({kind, voice.id, time_, voice.clip ? voice.clip->DisplayName() : std::string()});
    }
}

void HeadlessAudioDevice::DestroyVoice(VoiceId voice) {
    if (Voice* found = Find(voice)) {
        // Stop comes first because it looks the voice up with Find, which rejects destroyed
        // voices, and because its event takes the name from the clip released below.
        Stop(voice);
        found->destroyed = true;
        found->clip.reset();
    }
}

void HeadlessAudioDevice::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                               const VoiceSettings& settings) {
    Voice* found = Find(voice);
    if (!found) {
        return;
    }
    // A restart logs the end of the old play before the clip is replaced, so the Stop event
    // carries the old clip's name.
    if (found->playing) {
        found->stoppedAt = time_;
        Record(EventKind::Stop, *found);
    }
    found->clip = std::move(clip);
    found->settings = settings;
    // A null clip ends whatever was playing and starts nothing. Update relies on a playing voice
    // having a clip.
    found->playing = found->clip != nullptr;
    found->paused = false;
    found->time = 0;
    found->startedAt = time_;
    found->stoppedAt = -1;
    found->heardGain = settings.gain * DistanceAttenuation(settings, listener_);
    if (found->playing) {
        ++found->plays;
        Record(EventKind::Play, *found);
    }
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
    Voice* found = Find(voice);
    if (!found || !found->playing) {
        return;
    }
    found->playing = false;
    found->paused = false;
    found->stoppedAt = time_;
    Record(EventKind::Stop, *found);
}

void HeadlessAudioDevice::SetPaused(VoiceId voice, bool paused) {
    Voice* found = Find(voice);
    if (!found || !found->playing || found->paused == paused) {
        return;
    }
    found->paused = paused;
    Record(paused ? EventKind::Pause : EventKind::Resume, *found);
}

void HeadlessAudioDevice::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* found = Find(voice)) {
        found->settings = settings;
    }
}

bool HeadlessAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* found = FindVoice(voice);
    return found && !found->destroyed && found->playing && !found->paused;
}

float HeadlessAudioDevice::PlaybackTime(VoiceId voice) const {
    const Voice* found = FindVoice(voice);
    return found && !found->destroyed ? found->time : 0.0f;
}

void HeadlessAudioDevice::SetListener(const glm::vec3& position, const glm::quat&) {
    listener_ = position;
}

void HeadlessAudioDevice::Update(float unscaledDeltaTime) {
    const double frameStart = time_;
    time_ += unscaledDeltaTime;
    for (Voice& voice : voices_) {
        if (voice.destroyed || !voice.playing) {
            continue;
        }
        // Done before the pause check, so a paused voice still follows changes in volume and
        // distance.
        voice.heardGain = voice.settings.gain * DistanceAttenuation(voice.settings, listener_);
        if (voice.paused) {
            continue;
        }
        // The floor keeps the position moving forward at zero or negative pitch, and keeps the
        // division by rate below defined.
        const float rate = std::max(voice.settings.pitch, 0.01f);
        const float length = voice.clip->Length();
        voice.time += unscaledDeltaTime * rate;
        if (voice.time < length) {
            continue;
        }
        // fmod carries the excess into the next round: 1.15 s into a 1 s clip becomes 0.15. A clip
        // of zero length cannot wrap and ends even when looping.
        if (voice.settings.loop && length > 0) {
            voice.time = std::fmod(voice.time, length);
            continue;
        }
        // Ends within this frame, at the moment the clip ran out.
        const float overshoot = (voice.time - length) / rate;
        voice.time = length;
        voice.playing = false;
        voice.stoppedAt = std::max(frameStart, time_ - overshoot);
        if (keepHistory_) {
            history_.push_back({EventKind::End, voice.id, voice.stoppedAt, voice.clip->DisplayName()});
        }
    }
}

int HeadlessAudioDevice::CountPlaying(std::string_view clip) const {
    int count = 0;
    for (const Voice& voice : voices_) {
        if (!voice.destroyed && voice.playing && !voice.paused &&
            (clip.empty() || (voice.clip && voice.clip->DisplayName() == clip))) {
            ++count;
        }
    }
    return count;
}

} // namespace Engine
