/*
 * Decodes an OGG Vorbis file piece by piece through stb_vorbis. Open must succeed before Read
 * yields anything; Read continues from where the last one ended, and Rewind returns to the start.
 */
#include "engine/audio/OggVorbisStream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace Engine {
namespace {

stb_vorbis* Vorbis(void* handle) {
    return static_cast<stb_vorbis*>(handle);
}

} // namespace

OggVorbisStream::~OggVorbisStream() {
    Close();
}

bool OggVorbisStream::Open(const std::filesystem::path& path, std::string& error) {
    Close();
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
    if (!vorbis) {
        error = "not a readable OGG Vorbis file (stb_vorbis error " + std::to_string(code) + ")";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2) {
        error = "unsupported OGG Vorbis layout: " + std::to_string(info.channels) + " channels";
        // handle_ is not set yet, so Close would not free this decoder; it has to be closed here.
        stb_vorbis_close(vorbis);
        return false;
    }
    handle_ = vorbis;
    channels_ = info.channels;
    sampleRate_ = static_cast<int>(info.sample_rate);
    // The library counts samples per channel, which equals frames.
    frameCount_ = static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(vorbis));
    return true;
}

void OggVorbisStream::Close() {
    if (handle_) {
        stb_vorbis_close(Vorbis(handle_));
        handle_ = nullptr;
    }
}

int OggVorbisStream::Read(std::int16_t* out, int maxFrames) {
    if (!handle_ || maxFrames <= 0) {
        return 0;
    }
    int total = 0;
    while (total < maxFrames) {
        // The library takes the buffer size in single samples but returns frames. In stereo, after
        // 400 of 1000 frames, the next call writes at out + 800 with room for 1200 samples. A
        // result below maxFrames means the data ran out.
        const int got = stb_vorbis_get_samples_short_interleaved(
            Vorbis(handle_), channels_, out + total * channels_, (maxFrames - total) * channels_);
        if (got <= 0) {
            break;
        }
        total += got;
    }
    return total;
}

void OggVorbisStream::Rewind() {
    if (handle_) {
        stb_vorbis_seek_start(Vorbis(handle_));
    }
}

} // namespace Engine
