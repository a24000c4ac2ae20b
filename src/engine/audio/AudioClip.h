// AudioClip: one sound of the content, authored as a small data asset that names its file:
//
//     {"type": "AudioClip", "file": "sounds/sale-chime.wav"}
//     {"type": "AudioClip", "file": "sounds/market-loop.ogg", "streamed": true}
//
// The file is relative to the content folder. LoadAudioClipFiles reads every clip of a database
// after it loaded: a WAV file (16-bit PCM, mono or stereo) is decoded into memory; an OGG Vorbis
// file is only opened for its format and length, and is decoded while it plays (streamed music).
// A clip made in code (tests, tools) gets its samples from FromSamples or a length from Silent.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ContentProblem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Content {
template <class T> class TypeDescription;
class ContentDatabase;
} // namespace Engine::Content

namespace Engine {

enum class AudioFileFormat : std::uint8_t { None, Wav, OggVorbis };

class AudioClip : public Asset {
public:
    // Authored.
    std::string file;
    bool streamed = false;

    static void Describe(Content::TypeDescription<AudioClip>& d);
    std::string_view TypeName() const override { return "AudioClip"; }

    // Interleaved 16-bit samples (empty for a streamed clip).
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::int64_t FrameCount() const { return frameCount_; }
    // Length in seconds at pitch 1.
    float Length() const;
    AudioFileFormat Format() const { return format_; }
    // The file on disk, once loaded; empty for a clip made in code.
    const std::filesystem::path& ResolvedPath() const { return resolvedPath_; }
    // A short name for logs: the file's stem, or the asset path.
    std::string DisplayName() const;

    // Reads the file; on failure returns a message and leaves the clip without sound.
    bool LoadFile(const std::filesystem::path& path, std::string& error);
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                  int channels, int sampleRate);
    // Silence of the given length at 8 kHz mono (tests that only need timing).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);

private:
    std::vector<std::int16_t> samples_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::int64_t frameCount_ = 0;
    AudioFileFormat format_ = AudioFileFormat::None;
    std::filesystem::path resolvedPath_;
    std::string name_;
};

// Loads the file of every AudioClip in the database. Each clip whose file is missing or unreadable
// is a problem; the clip then plays nothing.
std::vector<Content::ContentProblem> LoadAudioClipFiles(const Content::ContentDatabase& database);

} // namespace Engine
