// Colours of the user interface: linear floats (r, g, b, a in 0..1) in the model, packed 8-bit
// RGBA in the draw data.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace Engine::UI {

using Color = glm::vec4;

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

Color32 ToColor32(const Color& color);
Color FromColor32(const Color32& color);

// A colour as text markup names it: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the names
// red, green, blue, white, black, yellow, cyan, magenta, grey/gray, orange, purple, brown, lime,
// navy, olive, teal, silver, maroon, aqua, fuchsia, lightblue, darkblue (green is #008000, as in
// the usual rich-text conventions). Empty for anything else.
std::optional<Color32> ParseMarkupColor(std::string_view text);

} // namespace Engine::UI
