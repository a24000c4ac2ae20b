/*
 * Converts between the bytes of a WAV file and a PcmSound; the two file functions only add disk
 * access around that. Decoding walks the chunks once from byte 12 and stops at the first data
 * chunk, so the format chunk has to come before it. Encoding writes a fixed 44-byte header and
 * then the samples. Numbers are taken apart and put together byte by byte, lowest byte first, so
 * the result does not depend on the byte order of the machine.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {

// The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100. Each byte is widened before its shift,
// because a plain uint8_t would become a signed int and shifting it by 24 could reach the sign
// bit. The caller makes sure that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xffu));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xffu));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xfffe;

} // namespace

// Writes to sound only once a data chunk follows an accepted format chunk, so a failed decode
// leaves it as it was. The overall size stored in bytes 4 to 7 is not looked at; the length of the
// vector is the limit.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, PcmSound& sound, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::size_t offset = 12;
    // Fewer than 8 bytes at the end cannot hold a chunk header and are ignored.
    while (offset + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::size_t size = ReadU32(chunk + 4);
        const std::size_t body = offset + 8;
        // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap,
        // whereas body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "the format chunk is too short";
                return false;
            }
            const std::uint8_t* f = bytes.data() + body;
            std::uint16_t format = ReadU16(f);
            // The sub-format takes bytes 24 and 25, hence the 26. A shorter extensible chunk keeps
            // 0xfffe and is refused below.
            if (format == FormatExtensible && size >= 26) {
                format = ReadU16(f + 24); // the sub-format GUID starts with the format code
            }
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            const std::uint16_t bits = ReadU16(f + 14);
            if (format != FormatPcm || bits != 16) {
                error = "only 16-bit PCM is read (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits)";
                return false;
            }
            // Refusing zero channels here also protects the remainder by channels in the data
            // branch.
            if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
                error = "unsupported layout: " + std::to_string(channels) + " channels at " +
                        std::to_string(rate) + " Hz";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            // Drops an odd last byte and then an incomplete last frame: 7 bytes of stereo give
            // count 3, less 3 % 2, so 2 samples.
            const std::size_t count = size / 2;
            sound.channels = channels;
            sound.sampleRate = static_cast<int>(rate);
            sound.samples.resize(count - count % channels);
            for (std::size_t i = 0; i < sound.samples.size(); ++i) {
                sound.samples[i] = static_cast<std::int16_t>(ReadU16(bytes.data() + body + 2 * i));
            }
            return true;
        }
        // Chunks start at even distances, so an odd size is followed by a padding byte: body 20
        // with size 5 leads to offset 26.
        offset = body + size + (size & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool ReadWavFile(const std::filesystem::path& path, PcmSound& sound, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return DecodeWav(bytes, sound, error);
}

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound) {
    const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(sound.channels);
    const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FormatPcm);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame, at two bytes a sample: 44100 Hz stereo gives 176400
    // and 4.
    PutU32(out, rate * channels * 2u);
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const std::int16_t sample : sound.samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

bool WriteWavFile(const std::filesystem::path& path, const PcmSound& sound, std::string& error) {
    const std::vector<std::uint8_t> bytes = EncodeWav(sound);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "writing " + path.string() + " failed";
        return false;
    }
    return true;
}

} // namespace Engine
