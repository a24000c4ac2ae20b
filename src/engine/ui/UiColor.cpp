/*
 * Converts colours between floats and bytes and reads the colours written in text markup.
 * ParseMarkupColor strips quotes, then takes a leading # as hex digits and anything else as a name
 * from the table; both paths end in a Color32.
 */
#include "engine/ui/UiColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Engine::UI {
namespace {

// Clamps before scaling so the cast cannot wrap, and rounds to nearest: 0.5 gives 127.5, which
// becomes 128. A byte that went through FromColor32 therefore comes back unchanged.
std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Folds only a, and only ASCII letters, so b must already be lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char ca = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (ca != b[i]) {
            return false;
        }
    }
    return true;
}

// Packed as 0xRRGGBBAA. Names must be lower case for EqualsIgnoreCase, and the array size must
// match the entries: a spare slot would hold an empty name that matches empty text.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 23> kNamedColors{{
    {"red", 0xff0000ff},     {"green", 0x008000ff},     {"blue", 0x0000ffff},     {"white", 0xffffffff},
    {"black", 0x000000ff},   {"yellow", 0xffff00ff},    {"cyan", 0x00ffffff},     {"magenta", 0xff00ffff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},      {"orange", 0xffa500ff},   {"purple", 0x800080ff},
    {"brown", 0xa52a2aff},   {"lime", 0x00ff00ff},      {"navy", 0x000080ff},     {"olive", 0x808000ff},
    {"teal", 0x008080ff},    {"silver", 0xc0c0c0ff},    {"maroon", 0x800000ff},   {"aqua", 0x00ffffff},
    {"fuchsia", 0xff00ffff}, {"lightblue", 0xadd8e6ff}, {"darkblue", 0x0000a0ff},
}};

// Each cast keeps the low eight bits, so 0xffa500ff gives 255, 165, 0, 255.
Color32 FromPacked(std::uint32_t rgba) {
    return Color32{static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                   static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

} // namespace

Color32 ToColor32(const Color& color) {
    return Color32{ToByte(color.x), ToByte(color.y), ToByte(color.z), ToByte(color.w)};
}

Color FromColor32(const Color32& color) {
    return Color(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

std::optional<Color32> ParseMarkupColor(std::string_view text) {
    // The length check keeps a lone quote from counting as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        std::array<int, 8> digits{};
        // Checked before the loop, which would otherwise write past the eight digits.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) {
                return std::nullopt;
            }
        }
        // Alpha stays 255 when the text gives three channels only.
        std::array<int, 4> channels{0, 0, 0, 255};
        const bool shortForm = hex.size() <= 4;
        const std::size_t count = shortForm ? hex.size() : hex.size() / 2;
        for (std::size_t c = 0; c < count; ++c) {
            // Times 17 repeats a digit: #f80 gives 255, 136, 0, the same as #ff8800.
            channels[c] = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
        }
        return Color32{static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                       static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])};
    }
    for (const auto& [name, packed] : kNamedColors) {
        if (EqualsIgnoreCase(text, name)) {
            return FromPacked(packed);
        }
    }
    return std::nullopt;
}

} // namespace Engine::UI
