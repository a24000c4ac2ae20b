// HeadlessAudioDevice: a sound device without sound. It keeps every live voice's state (clip,
// settings, whether it plays, how far into the clip it is); with SetKeepHistory(true), as tests
// ask, it also keeps destroyed voices and a history of what started and stopped when, so that they
// can check what played, when, how loud and for how long. Without the history (the default, for
// long runs) the slots of destroyed voices are reused and memory stays flat. It is the
// AudioSystem's device until another is given, and what the game falls back to when no sound
// device can be opened.
#pragma once

#include "engine/audio/IAudioDevice.h"

#include <string>
#include <vector>

namespace Engine {

class HeadlessAudioDevice : public IAudioDevice {
public:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        bool playing = false; // started and not yet over or stopped (paused voices count)
        bool paused = false;
        bool destroyed = false;
        float time = 0;        // seconds into the clip
        double startedAt = -1; // device time of the last Play
        double stoppedAt = -1; // device time the last play ended, -1 while it goes on
        int plays = 0;
        // settings.gain × the distance attenuation at the listener, as of the last Update.
        float heardGain = 0;
    };
    enum class EventKind : std::uint8_t { Play, End, Stop, Pause, Resume };
    struct Event {
        EventKind kind;
        VoiceId voice;
        double time;
        std::string clip;
    };

    explicit HeadlessAudioDevice(std::string name = "headless") : name_(std::move(name)) {}

    std::string_view Name() const override { return name_; }
    bool Audible() const override { return false; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) const override;
    float PlaybackTime(VoiceId voice) const override;
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;
    void Update(float unscaledDeltaTime) override;

    double Time() const { return time_; }
    const glm::vec3& ListenerPosition() const { return listener_; }
    // The voices by id (ids count from 1); with the history kept, destroyed ones stay too.
    const std::vector<Voice>& Voices() const { return voices_; }
    const Voice* FindVoice(VoiceId voice) const;
    const std::vector<Event>& History() const { return history_; }
    void SetKeepHistory(bool keep) { keepHistory_ = keep; }
    // Voices playing now, optionally only those of the named clip.
    int CountPlaying(std::string_view clip = {}) const;

private:
    Voice* Find(VoiceId voice);
    void Record(EventKind kind, const Voice& voice);

    std::string name_;
    std::vector<Voice> voices_;
    std::vector<Event> history_;
    glm::vec3 listener_{0.0f};
    double time_ = 0;
    bool keepHistory_ = false;
};

} // namespace Engine
