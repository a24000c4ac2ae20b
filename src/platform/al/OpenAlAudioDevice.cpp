/*
 * Plays the engine's voices through OpenAL, sharing a pool of sources generated at construction. A
 * voice is a lasting handle that holds a source only from Play until it is stopped, destroyed,
 * played anew or found finished by Update. Clips that are not streamed are uploaded whole into
 * buffers cached per clip and shared between voices; a streamed clip gets its own few buffers,
 * filled by Play and refilled by Update. Update must therefore run regularly, or streams run dry
 * and finished sources stay out of the pool.
 */
#include "platform/al/OpenAlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbisStream.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
// OpenAL Soft's extensions: the loopback device and the device clock. The browser's OpenAL has none.
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>
#endif
#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Larkspur::Platform::Al {
namespace {

// A quarter second of music per streaming buffer, four queued: a second ahead of the mix, refilled
// every frame.
constexpr int StreamBufferFrames = 11025;
constexpr int StreamBufferCount = 4;

ALCdevice* Device(void* device) {
    return static_cast<ALCdevice*>(device);
}

ALCcontext* Context(void* context) {
    return static_cast<ALCcontext*>(context);
}

// Samples are 16-bit; every channel count but two selects the mono format.
ALenum FormatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The engine's left-handed coordinates into OpenAL's right-handed ones.
glm::vec3 ToAl(const glm::vec3& v) {
    // Flipping one axis changes the handedness: (1, 2, 3) becomes (1, 2, -3). Positions and
    // directions must both pass through here to agree.
    return {v.x, v.y, -v.z};
}

} // namespace

// A streamed clip's decoder and the buffers it fills in turn. queuedSeconds runs parallel to
// buffers: entry i is the length of the sound last put into buffers[i], moved to playedSeconds
// when that buffer is unqueued.
struct OpenAlAudioDevice::Stream {
    Engine::OggVorbisStream decoder;
    std::array<ALuint, StreamBufferCount> buffers{};
    bool ended = false;       // the decoder has nothing more to give (and does not loop)
    double playedSeconds = 0; // of buffers already played and unqueued
    std::array<double, StreamBufferCount> queuedSeconds{};
};

// One slot of voices_, whose id is the slot's index plus one, leaving 0 to mean no voice. source
// is 0 while the voice holds none, and stream is set only while a streamed clip has one.
struct OpenAlAudioDevice::Voice {
    Engine::VoiceId id = 0;
    ALuint source = 0;
    std::shared_ptr<const Engine::AudioClip> clip;
    Engine::VoiceSettings settings;
    bool paused = false;
    std::unique_ptr<Stream> stream;
};

// Opens the default device and makes its context current, which the constructor's OpenAL calls
// need. On failure it fills error, closes what it had opened and returns null.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& error) {
    // Looking for a device, OpenAL Soft and the sound libraries under it (ALSA) write each backend
    // they try and fail to standard error; the game says in its own log line what came of it.
    ALCdevice* device = nullptr;
#if defined(__EMSCRIPTEN__)
    // The browser's Web Audio: nothing writes to standard error.
    device = alcOpenDevice(nullptr);
#else
    {
        // Text still buffered is written out first, or the redirection could swallow it.
        std::fflush(stderr);
        const int kept = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when both descriptors were obtained; without the kept copy there would be
        // no way back.
        if (kept >= 0 && nowhere >= 0) {
            ::dup2(nowhere, STDERR_FILENO);
        }
        // The redirection holds for the whole process, so what other threads write to standard
        // error meanwhile is lost too.
        device = alcOpenDevice(nullptr);
        if (kept >= 0 && nowhere >= 0) {
            ::dup2(kept, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            ::close(nowhere);
        }
        if (kept >= 0) {
            ::close(kept);
        }
    }
#endif
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the sound device gave no context";
        // The context may exist and yet have failed to become current, so it is destroyed here,
        // before its device is closed.
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::unique_ptr<OpenAlAudioDevice>(
        new OpenAlAudioDevice(device, context, std::string("OpenAL: ") + (name ? name : "default"), false));
}

// Opens a device that sends nothing to the speakers; its mix is fetched through RenderSamples, at
// the sample rate given here.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate, std::string& error) {
#if defined(__EMSCRIPTEN__)
    // emscripten's OpenAL mixes in Web Audio only, and has none of OpenAL Soft's extensions.
    static_cast<void>(sampleRate);
    error = "OpenAL has no loopback device";
    return nullptr;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device";
        return nullptr;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    // Stereo, 16-bit, at the caller's rate; this fixes the layout RenderSamples writes. The list
    // must end with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "the loopback device gave no context";
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(
        new OpenAlAudioDevice(device, context, "OpenAL loopback", true));
#endif
}

// Does not return null: when no device opens, the reason is logged and a silent device takes its
// place, so callers need no separate path.
std::unique_ptr<Engine::IAudioDevice> OpenAlAudioDevice::OpenOrSilent(Engine::Log& log) {
    std::string error;
    if (auto device = Open(error)) {
        log.Info("Sound: " + std::string(device->Name()));
        return device;
    }
    log.Warning("Sound: " + error + "; the game plays on without sound");
    return std::make_unique<Engine::HeadlessAudioDevice>("silent");
}

// Returns the device clock in seconds, or -1 where it has none: 1,500,000,000 nanoseconds give
// 1.5.
double OpenAlAudioDevice::MixerClockSeconds() const {
#if defined(__EMSCRIPTEN__)
    return -1;
#else
    ALCdevice* device = Device(device_);
    if (!alcIsExtensionPresent(device, "ALC_SOFT_device_clock")) {
        return -1;
    }
    ALCint64SOFT nanoseconds = 0;
    alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return static_cast<double>(nanoseconds) * 1e-9;
#endif
}

OpenAlAudioDevice::OpenAlAudioDevice(void* device, void* context, std::string name, bool loopback)
    : device_(device), context_(context), name_(std::move(name)), loopback_(loopback) {
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    std::array<ALuint, SourcePoolSize> sources{};
    alGenSources(SourcePoolSize, sources.data());
    // Generation is all or nothing: on an error the pool stays empty and Play skips its sounds
    // with a warning.
    if (alGetError() == AL_NO_ERROR) {
        // Stored in reverse because Play takes from the back, so the first source generated is the
        // first used.
        freeSources_.assign(sources.rbegin(), sources.rend());
    }
    // Room for two channels: 11025 frames need up to 22050 samples.
    decodeScratch_.resize(static_cast<std::size_t>(StreamBufferFrames) * 2);
}

// The order matters. Voices first give back their sources and detach their buffers, then sources
// and cached buffers are deleted, since OpenAL refuses to delete a buffer still attached to a
// source. The context goes after everything made in it, and the device last.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    alcMakeContextCurrent(Context(context_));
    for (auto& voice : voices_) {
        if (voice) {
            Release(*voice);
        }
    }
    if (!freeSources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    }
    for (const CachedBuffer& cached : buffers_) {
        alDeleteBuffers(1, &cached.buffer);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

// Ids count from one, so id 3 is slot 2. Id 0, an id past the table and a destroyed voice's empty
// slot all give null.
OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(Engine::VoiceId voice) {
    return voice == 0 || voice > voices_.size() ? nullptr : voices_[voice - 1].get();
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(Engine::VoiceId voice) const {
    return voice == 0 || voice > voices_.size() ? nullptr : voices_[voice - 1].get();
}

// An id is reused along with its slot, so one kept after DestroyVoice may later name a different
// voice.
Engine::VoiceId OpenAlAudioDevice::CreateVoice() {
    // Reuse a destroyed voice's slot, so a long game with many short copies keeps a small table.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i]) {
            voices_[i] = std::make_unique<Voice>();
            voices_[i]->id = static_cast<Engine::VoiceId>(i + 1);
            return voices_[i]->id;
        }
    }
    voices_.push_back(std::make_unique<Voice>());
    voices_.back()->id = static_cast<Engine::VoiceId>(voices_.size());
    return voices_.back()->id;
}

void OpenAlAudioDevice::DestroyVoice(Engine::VoiceId voice) {
    if (Voice* found = Find(voice)) {
        Release(*found);
        voices_[voice - 1].reset();
    }
}

// Stops the voice and returns its source to the pool, keeping the slot, clip and settings. A
// second call finds no source and no stream and changes nothing.
void OpenAlAudioDevice::Release(Voice& voice) {
    if (voice.source != 0) {
        alSourceStop(voice.source);
        // Setting buffer 0 also empties a stream's queue; its buffers could not be deleted below
        // while still queued.
        alSourcei(voice.source, AL_BUFFER, 0);
        freeSources_.push_back(voice.source);
        voice.source = 0;
    }
    if (voice.stream) {
        alDeleteBuffers(StreamBufferCount, voice.stream->buffers.data());
        voice.stream.reset();
    }
    voice.paused = false;
}

// Returns the clip's cached buffer, or 0 when there is none, deleting entries of vanished clips
// that it passes on the way. Voices share ownership of their clip, so a vanished clip's buffer is
// no longer attached to any source.
unsigned OpenAlAudioDevice::BufferFor(const Engine::AudioClip& clip) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Tested before the key: a new clip may be allocated at the address of a dead one, and the
        // address alone would then match the wrong sound.
        if (it->clip.expired()) {
            alDeleteBuffers(1, &it->buffer);
            it = buffers_.erase(it);
        } else if (it->key == &clip) {
            return it->buffer;
        } else {
            ++it;
        }
    }
    return 0;
}

// Decodes the next piece into the buffer and queues it on the voice's source; returns false when
// the decoder has nothing left. The buffer must not be in the queue at the time.
bool OpenAlAudioDevice::FillStream(Voice& voice, unsigned buffer) {
    Stream& stream = *voice.stream;
    const int channels = stream.decoder.Channels();
    int frames = stream.decoder.Read(decodeScratch_.data(), StreamBufferFrames);
    // Rewinds at most once per call, so a looping file that yields no frames ends the stream
    // instead of spinning here.
    if (frames == 0 && voice.settings.loop) {
        stream.decoder.Rewind();
        frames = stream.decoder.Read(decodeScratch_.data(), StreamBufferFrames);
    }
    if (frames == 0) {
        stream.ended = true;
        return false;
    }
    alBufferData(buffer, FormatOf(channels), decodeScratch_.data(),
                 static_cast<ALsizei>(frames * channels * static_cast<int>(sizeof(std::int16_t))),
                 stream.decoder.SampleRate());
    for (std::size_t i = 0; i < stream.buffers.size(); ++i) {
        if (stream.buffers[i] == buffer) {
            // The length depends on the clip's rate and the frames read: 11025 frames last 0.25
            // seconds at 44100 Hz but 0.5 at 22050 Hz.
            stream.queuedSeconds[i] = static_cast<double>(frames) / stream.decoder.SampleRate();
        }
    }
    alSourceQueueBuffers(voice.source, 1, &buffer);
    return true;
}

// Starts the clip from its beginning, replacing whatever the voice was playing. The voice is left
// without a source when the clip is null or empty, the pool is used up or the stream cannot be
// opened.
void OpenAlAudioDevice::Play(Engine::VoiceId voiceId, std::shared_ptr<const Engine::AudioClip> clip,
                             const Engine::VoiceSettings& settings) {
    Voice* voice = Find(voiceId);
    if (!voice) {
        return;
    }
    // Comes before the pool check, so a voice that already holds a source gets one again even when
    // all others are taken.
    Release(*voice);
    voice->clip = std::move(clip);
    voice->settings = settings;
    if (!voice->clip || voice->clip->FrameCount() == 0) {
        return;
    }
    if (freeSources_.empty()) {
        if (!warnedPoolEmpty_) {
            Engine::LogWarning("Sound: all " + std::to_string(SourcePoolSize) +
                               " voices are in use; further sounds are skipped until one ends");
            warnedPoolEmpty_ = true;
        }
        return;
    }
    voice->source = freeSources_.back();
    freeSources_.pop_back();
    alSourceRewind(voice->source);
    alSourcei(voice->source, AL_BUFFER, 0);
    if (voice->clip->streamed) {
        voice->stream = std::make_unique<Stream>();
        std::string error;
        if (!voice->stream->decoder.Open(voice->clip->ResolvedPath(), error)) {
            Engine::LogWarning("Sound: " + voice->clip->DisplayName() + ": " + error);
            // Dropped before Release, as no buffers have been generated yet for it to delete.
            voice->stream.reset();
            Release(*voice);
            return;
        }
        alGenBuffers(StreamBufferCount, voice->stream->buffers.data());
        // Streams loop by rewinding the decoder in FillStream. With AL_LOOPING the source would
        // repeat its queue and never report a buffer as processed.
        alSourcei(voice->source, AL_LOOPING, AL_FALSE);
        for (const ALuint buffer : voice->stream->buffers) {
            // A short clip can end before all the buffers are filled; the rest stay unqueued.
            if (!FillStream(*voice, buffer)) {
                break;
            }
        }
    } else {
        ALuint buffer = BufferFor(*voice->clip);
        if (buffer == 0) {
            alGenBuffers(1, &buffer);
            const auto& samples = voice->clip->Samples();
            alBufferData(buffer, FormatOf(voice->clip->Channels()), samples.data(),
                         static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                         voice->clip->SampleRate());
            buffers_.push_back({voice->clip, voice->clip.get(), buffer});
        }
        alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(voice->source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    }
    // Applied before playing, because a pooled source still carries the gain, pitch and position
    // of its previous voice.
    ApplyToSource(*voice);
    alSourcePlay(voice->source);
}

void OpenAlAudioDevice::Stop(Engine::VoiceId voice) {
    if (Voice* found = Find(voice)) {
        Release(*found);
    }
}

void OpenAlAudioDevice::SetPaused(Engine::VoiceId voice, bool paused) {
    Voice* found = Find(voice);
    // A repeated request is ignored, since alSourcePlay on a source already playing would start it
    // over.
    if (!found || found->source == 0 || found->paused == paused) {
        return;
    }
    found->paused = paused;
    if (paused) {
        alSourcePause(found->source);
    } else {
        alSourcePlay(found->source);
    }
}

void OpenAlAudioDevice::ApplyToSource(const Voice& voice) const {
    const Engine::VoiceSettings& s = voice.settings;
    const ALuint source = voice.source;
    alSourcef(source, AL_GAIN, std::max(0.0f, s.gain));
    // OpenAL accepts only a pitch above zero, so 0 or a negative value becomes 0.01.
    alSourcef(source, AL_PITCH, std::clamp(s.pitch, 0.01f, 4.0f));
    // The blend acts as a switch: 0.5 and above places the sound in the world, anything lower
    // plays it flat.
    if (s.spatialBlend >= 0.5f) {
        const glm::vec3 position = ToAl(s.position);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, position.x, position.y, position.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.0f, s.minDistance));
        // Kept at or above the minimum distance. Under the linear model with a minimum of 2 and a
        // maximum of 10, a source 6 away plays at half gain.
        alSourcef(source, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Fixed to the listener at no distance and without rolloff, so moving the listener does
        // not change the sound.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    // A stream's source must stay unlooped; its loop setting is read by FillStream at the next
    // refill instead.
    if (!voice.stream) {
        alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlAudioDevice::Apply(Engine::VoiceId voice, const Engine::VoiceSettings& settings) {
    Voice* found = Find(voice);
    if (!found) {
        return;
    }
    found->settings = settings;
    if (found->source != 0) {
        ApplyToSource(*found);
    }
}

bool OpenAlAudioDevice::IsPlaying(Engine::VoiceId voice) const {
    const Voice* found = Find(voice);
    if (!found || found->source == 0 || found->paused) {
        return false;
    }
    if (found->stream && !found->stream->ended) {
        return true; // between buffers a starved stream still counts as playing
    }
    ALint state = AL_STOPPED;
    // For a clip played whole, or a stream with nothing left to decode, the source itself tells
    // whether sound remains.
    alGetSourcei(found->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlAudioDevice::PlaybackTime(Engine::VoiceId voice) const {
    const Voice* found = Find(voice);
    if (!found || found->source == 0) {
        return 0;
    }
    ALfloat offset = 0;
    alGetSourcef(found->source, AL_SEC_OFFSET, &offset);
    if (found->stream) {
        const double length = found->clip ? found->clip->Length() : 0.0;
        // The source's offset counts from the front of its queue, so the buffers already taken off
        // are added. With 12.75 seconds played, an offset of 0.1 and a 10 second clip, the result
        // is 2.85.
        const double t = found->stream->playedSeconds + offset;
        return static_cast<float>(length > 0 ? std::fmod(t, length) : t);
    }
    return offset;
}

void OpenAlAudioDevice::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    const glm::vec3 p = ToAl(position);
    // The engine's forward is +z, so an unrotated listener faces -z in OpenAL. The orientation
    // takes six values, forward first, then up.
    const glm::vec3 forward = ToAl(rotation * glm::vec3(0, 0, 1));
    const glm::vec3 up = ToAl(rotation * glm::vec3(0, 1, 0));
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

// Takes back the buffers the source has finished, counts their time as played and queues them
// again with new sound. Once the decoder has ended they are only taken off, until the queue is
// empty.
void OpenAlAudioDevice::Refill(Voice& voice) {
    Stream& stream = *voice.stream;
    ALint processed = 0;
    alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice.source, 1, &buffer);
        for (std::size_t i = 0; i < stream.buffers.size(); ++i) {
            if (stream.buffers[i] == buffer) {
                stream.playedSeconds += stream.queuedSeconds[i];
            }
        }
        if (!stream.ended) {
            FillStream(voice, buffer);
        }
    }
    // Read after the refill: a starved source has its finished buffers removed first, so a restart
    // goes on with new sound instead of repeating the old.
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    ALint queued = 0;
    alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
    if (state != AL_PLAYING && !voice.paused && queued > 0) {
        alSourcePlay(voice.source); // the queue ran dry during a long frame
    }
}

void OpenAlAudioDevice::Update(float) {
    for (auto& voice : voices_) {
        if (!voice || voice->source == 0) {
            continue;
        }
        if (voice->stream) {
            Refill(*voice);
        }
        // A paused voice keeps its source until it is resumed or released.
        if (voice->paused) {
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        // A stopped stream that has not ended is merely starved and keeps its source.
        if (state == AL_STOPPED && (!voice->stream || voice->stream->ended)) {
            Release(*voice); // a finished one-shot gives its source back to the pool
        }
    }
}

// Mixes the next frames of a loopback device into out, which needs room for two samples per frame:
// 512 frames fill 1024 values. For an ordinary device out is left untouched.
void OpenAlAudioDevice::RenderSamples(std::int16_t* out, int frames) {
#if defined(__EMSCRIPTEN__)
    static_cast<void>(out);
    static_cast<void>(frames);
#else
    if (loopback_) {
        alcRenderSamplesSOFT(Device(device_), out, frames);
    }
#endif
}

} // namespace Larkspur::Platform::Al
