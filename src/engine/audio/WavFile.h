// Reading and writing RIFF WAVE files of 16-bit PCM samples, the format of the game's effects.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct PcmSound {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples; // interleaved
};

// Accepts 16-bit PCM (format 1, or WAVE_FORMAT_EXTENSIBLE holding PCM), skipping unknown chunks.
bool ReadWavFile(const std::filesystem::path& path, PcmSound& sound, std::string& error);
bool DecodeWav(const std::vector<std::uint8_t>& bytes, PcmSound& sound, std::string& error);
std::vector<std::uint8_t> EncodeWav(const PcmSound& sound);
bool WriteWavFile(const std::filesystem::path& path, const PcmSound& sound, std::string& error);

} // namespace Engine
