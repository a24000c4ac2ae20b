/*
 * Gives a sound clip its data, either decoded into memory or left in its file for streaming.
 * LoadAudioClipFiles takes the clips already in the database and calls LoadFile on those whose
 * path it accepts; that picks the reader by extension and fills the channels, rate, frame count
 * and, unless the clip is streamed, the samples. FromSamples and Silent make clips without a file.
 * A frame is one sample for each channel.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/OggVorbisStream.h"
#include "engine/audio/WavFile.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeDescription.h"

#include <algorithm>
#include <cctype>

namespace Engine {

void AudioClip::Describe(Content::TypeDescription<AudioClip>& d) {
    d.Field("file", &AudioClip::file).Required();
    d.Field("streamed", &AudioClip::streamed);
}

float AudioClip::Length() const {
    // Divides in double so that long clips keep their precision: 66150 frames at 44100 Hz is 1.5
    // seconds. A clip not yet loaded has rate 0 and length 0.
    return sampleRate_ > 0 ? static_cast<float>(static_cast<double>(frameCount_) / sampleRate_) : 0.0f;
}

std::string AudioClip::DisplayName() const {
    if (!name_.empty()) {
        return name_;
    }
    if (!file.empty()) {
        return std::filesystem::path(file).stem().string();
    }
    return AssetPath();
}

bool AudioClip::LoadFile(const std::filesystem::path& path, std::string& error) {
    // Everything is reset first, so after a failed load the clip is empty with format None, not a
    // mix of old and new data.
    samples_.clear();
    channels_ = 0;
    sampleRate_ = 0;
    frameCount_ = 0;
    format_ = AudioFileFormat::None;
    resolvedPath_.clear();
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") {
        if (streamed) {
            error = "a streamed clip must be an OGG Vorbis file";
            return false;
        }
        PcmSound sound;
        if (!ReadWavFile(path, sound, error)) {
            return false;
        }
        channels_ = sound.channels;
        sampleRate_ = sound.sampleRate;
        frameCount_ = static_cast<std::int64_t>(sound.samples.size()) / sound.channels;
        samples_ = std::move(sound.samples);
        format_ = AudioFileFormat::Wav;
    } else if (extension == ".ogg") {
        OggVorbisStream stream;
        if (!stream.Open(path, error)) {
            return false;
        }
        channels_ = stream.Channels();
        sampleRate_ = stream.SampleRate();
        frameCount_ = stream.FrameCount();
        format_ = AudioFileFormat::OggVorbis;
        // If Read yields fewer frames than the stream announced, the buffer and the count are cut
        // to match: 990 of 1000 stereo frames leave 1980 samples. A streamed clip keeps the
        // announced count and no samples.
        if (!streamed) {
            samples_.resize(static_cast<std::size_t>(frameCount_ * channels_));
            const int frames = stream.Read(samples_.data(), static_cast<int>(frameCount_));
            samples_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
            frameCount_ = frames;
        }
    } else {
        error = "unknown sound file type '" + extension + "' (expected .wav or .ogg)";
        return false;
    }
    resolvedPath_ = path;
    return true;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                  int channels, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frameCount_ = channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    clip->samples_ = std::move(samples);
    clip->format_ = AudioFileFormat::Wav;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
    constexpr int Rate = 8000;
    // Adding 0.5 before truncating rounds to the nearest frame: 0.0001 seconds is 0.8 frames and
    // gives 1. Negative lengths give an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0, static_cast<double>(seconds) * Rate + 0.5));
    return FromSamples(std::move(name), std::vector<std::int16_t>(frames, 0), 1, Rate);
}

std::vector<Content::ContentProblem> LoadAudioClipFiles(const Content::ContentDatabase& database) {
    std::vector<Content::ContentProblem> problems;
    for (const std::shared_ptr<AudioClip>& clip : database.FindAll<AudioClip>()) {
        std::string error;
        const std::filesystem::path relative(clip->file);
        // Joining an absolute path would replace the content folder altogether. Any ".." is
        // refused, even inside a file name such as a..b.wav.
        if (relative.is_absolute() || clip->file.find("..") != std::string::npos) {
            problems.push_back({clip->AssetPath(), "", "file",
                                "the sound file must be inside the content folder: '" + clip->file + "'"});
            continue;
        }
        if (!clip->LoadFile(database.Folder() / relative, error)) {
            problems.push_back({clip->AssetPath(), "", "file", clip->file + ": " + error});
        }
    }
    return problems;
}

} // namespace Engine
