// OggVorbisStream: decodes an OGG Vorbis file piece by piece (stb_vorbis), for music that is
// played while it is read rather than decoded whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

class OggVorbisStream {
public:
    OggVorbisStream() = default;
    ~OggVorbisStream();
    OggVorbisStream(const OggVorbisStream&) = delete;
    OggVorbisStream& operator=(const OggVorbisStream&) = delete;

    bool Open(const std::filesystem::path& path, std::string& error);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::int64_t FrameCount() const { return frameCount_; }

    // Decodes up to maxFrames frames of interleaved samples into out (room for maxFrames ×
    // Channels() values); returns the frames decoded, 0 at the end.
    int Read(std::int16_t* out, int maxFrames);
    void Rewind();

private:
    void* handle_ = nullptr; // stb_vorbis*
    int channels_ = 0;
    int sampleRate_ = 0;
    std::int64_t frameCount_ = 0;
};

} // namespace Engine
