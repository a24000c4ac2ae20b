/*
 * Packs a save's JSON into one checked line of text and unpacks it again. Export writes the header
 * and the Base64; Import consumes the same parts from the front, each step cutting off what it has
 * read, and throws TransferError at the first part that does not fit. The checksum is taken over
 * the JSON, not the Base64, so it can be compared only after decoding.
 */
#include "game/persistence/SaveTransfer.h"

#include "engine/core/Crypto.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <fmt/format.h>

namespace Larkspur::Persistence::SaveTransfer {
namespace {

// CRC-32 (IEEE 802.3, as zip and PNG use it): it catches the damage a copied text suffers; it is
// no protection against a deliberate change, which the save store's checks are for.
std::uint32_t Crc32(std::string_view data) {
    // Built once, on the first call. Each entry is the effect of one byte value on the checksum,
    // so the loop below handles a byte at a time instead of a bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
            }
            entries[i] = value;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc = table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string Export(std::string_view json) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
    // The text 123456789 becomes "LarkspurSave/1 cbf43926 MTIzNDU2Nzg5" and a line break. The zero
    // padding matters, because Import insists on exactly eight digits.
    return fmt::format("{}{} {:08x} {}\n", Magic, Version, Crc32(json),
                       Engine::Crypto::Base64Encode(std::span(bytes, json.size())));
}

std::string Import(std::string_view text) {
    text = Trim(text);
    if (!text.starts_with(Magic)) {
        throw TransferError(fmt::format("this is not an exported Larkspur Market save (it does not begin "
                                        "with \"{}\")",
                                        Magic));
    }
    text.remove_prefix(Magic.size());
    int version = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), version);
    // The number must be followed by a space, so "1x" or a text that ends after the version is
    // refused.
    if (parsed.ec != std::errc() || parsed.ptr == text.data() + text.size() || *parsed.ptr != ' ') {
        throw TransferError("the exported save is damaged: its header has no version");
    }
    if (version != Version) {
        throw TransferError(fmt::format("the save was exported in format {}; this version of the game reads "
                                        "format {}",
                                        version, Version));
    }
    text.remove_prefix(static_cast<std::size_t>(parsed.ptr - text.data()) + 1);
    std::uint32_t checksum = 0;
    const auto crc = std::from_chars(text.data(), text.data() + text.size(), checksum, 16);
    // Parsing must stop after exactly eight hex digits, which also fit 32 bits, so the value
    // cannot overflow.
    if (crc.ec != std::errc() || crc.ptr != text.data() + 8 || text.size() < 9 || text[8] != ' ') {
        throw TransferError("the exported save is damaged: its header has no checksum");
    }
    std::string base64;
    // Skips the checksum and its space, then drops line breaks and blanks anywhere in the Base64.
    for (const char c : text.substr(9)) {
        if (!IsSpace(c)) {
            base64 += c;
        }
    }
    const auto decoded = Engine::Crypto::Base64Decode(base64);
    if (!decoded) {
        throw TransferError("the exported save is damaged: its text is not Base64");
    }
    std::string json(decoded->begin(), decoded->end());
    if (Crc32(json) != checksum) {
        throw TransferError("the exported save is damaged: its checksum does not match its content");
    }
    return json;
}

} // namespace Larkspur::Persistence::SaveTransfer
