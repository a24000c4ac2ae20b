// OpenAlAudioDevice: the desktop's sound, through OpenAL Soft. A fixed pool of AL sources serves
// the engine's voices (a voice holds a source only while it plays); clips held in memory are
// uploaded once into a buffer cache; streamed clips (the music) are decoded from OGG Vorbis a
// quarter second at a time into a small queue of buffers that Update refills. Spatial voices use
// the linear distance model (full gain up to the minimum distance, silence from the maximum);
// others play relative to the listener, undimmed. The engine's coordinates (x right, y up, z
// forward) are mirrored in z for OpenAL's right-handed ones.
//
// OpenOrSilent is what the game calls: without a sound device it logs one line saying so and
// returns a silent (headless) device, so the game runs on unchanged.
#pragma once

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/IAudioDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Log;
}

namespace Larkspur::Platform::Al {

class OpenAlAudioDevice final : public Engine::IAudioDevice {
public:
    static constexpr int SourcePoolSize = 32;

    // The system's default output device; null (and why) when none can be opened.
    static std::unique_ptr<OpenAlAudioDevice> Open(std::string& error);
    // A device that renders only when asked (RenderSamples), at the given rate in 16-bit stereo:
    // for tests and for writing a mix to a file without a sound card.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate, std::string& error);
    // The default device, or a silent stand-in after one line in the log.
    static std::unique_ptr<Engine::IAudioDevice> OpenOrSilent(Engine::Log& log);

    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    std::string_view Name() const override { return name_; }
    bool Audible() const override { return true; }
    Engine::VoiceId CreateVoice() override;
    void DestroyVoice(Engine::VoiceId voice) override;
    void Play(Engine::VoiceId voice, std::shared_ptr<const Engine::AudioClip> clip,
              const Engine::VoiceSettings& settings) override;
    void Stop(Engine::VoiceId voice) override;
    void SetPaused(Engine::VoiceId voice, bool paused) override;
    void Apply(Engine::VoiceId voice, const Engine::VoiceSettings& settings) override;
    bool IsPlaying(Engine::VoiceId voice) const override;
    float PlaybackTime(Engine::VoiceId voice) const override;
    void SetListener(const glm::vec3& position, const glm::quat& rotation) override;
    void Update(float unscaledDeltaTime) override;

    // Loopback devices only: mixes the next frames (interleaved stereo) into out.
    void RenderSamples(std::int16_t* out, int frames);
    int FreeSources() const { return static_cast<int>(freeSources_.size()); }
    // The mixer's sample clock: seconds of sound the device has mixed since it opened (from
    // ALC_SOFT_device_clock); negative when the device cannot tell.
    double MixerClockSeconds() const;

private:
    struct Stream;
    struct Voice;

    OpenAlAudioDevice(void* device, void* context, std::string name, bool loopback);
    Voice* Find(Engine::VoiceId voice);
    const Voice* Find(Engine::VoiceId voice) const;
    unsigned BufferFor(const Engine::AudioClip& clip);
    void Release(Voice& voice);
    void ApplyToSource(const Voice& voice) const;
    bool FillStream(Voice& voice, unsigned buffer);
    void Refill(Voice& voice);

    void* device_;
    void* context_;
    std::string name_;
    bool loopback_;
    std::vector<unsigned> freeSources_;
    std::vector<std::unique_ptr<Voice>> voices_;
    struct CachedBuffer {
        std::weak_ptr<const Engine::AudioClip> clip;
        const Engine::AudioClip* key;
        unsigned buffer;
    };
    std::vector<CachedBuffer> buffers_;
    std::vector<std::int16_t> decodeScratch_;
    bool warnedPoolEmpty_ = false;
};

} // namespace Larkspur::Platform::Al
