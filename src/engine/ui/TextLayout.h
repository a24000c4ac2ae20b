// TextLayout: places the glyphs of a text in a rectangle. It reads UTF-8, applies colour markup
// (`<color=green>$</color>`, `<color=#ff8800>`, nested), breaks lines at "\n" and, when wrapping,
// at spaces (a word wider than the line breaks between characters), kerns neighbouring glyphs,
// aligns the lines (nine anchors) and, with best fit, takes the largest whole size between the
// minimum and the maximum at which the text fits the rectangle.
//
// Markup that is not a known tag is shown as written. A character that no face has is drawn as
// "?".
//
// The result is quads in the rectangle's space (origin at its lower-left corner, y up, canvas
// units). A TextLayout keeps its working buffers, so laying out again allocates nothing once the
// buffers have grown to the longest text.
#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/UiColor.h"

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace Engine::UI {

class UiAtlas;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    const Font* font = nullptr;
    float fontSize = 36;
    // The rectangle's width and height.
    glm::vec2 extents{100, 100};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    float lineSpacing = 1;
    Color32 color{};
    // Screen pixels per canvas unit, so glyphs are rasterised at the size they are seen.
    float pixelsPerUnit = 1;
};

struct TextQuad {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec2 uvMin;
    glm::vec2 uvMax;
    Color32 color;
    // The colour came from markup (rather than from the settings' colour).
    bool markup;
};

struct TextLayoutResult {
    float fontSize = 0;
    // The size the laid-out text takes.
    glm::vec2 size{0, 0};
    int lineCount = 0;
};

class TextLayout {
public:
    // Replaces quads with the text's glyphs.
    TextLayoutResult Layout(const TextSettings& settings, std::string_view text, UiAtlas& atlas,
                            std::vector<TextQuad>& quads);
    // The width and height the text takes at a size without wrapping (for layout groups).
    glm::vec2 Measure(const TextSettings& settings, std::string_view text);

private:
    struct Char {
        char32_t codepoint;
        Font::Glyph glyph;
        // Advance and kerning with the previous character, at size 1.
        float advance;
        float kerning;
        Color32 color;
        bool markup;
    };
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };

    void Decode(const TextSettings& settings, std::string_view text);
    // Breaks chars_ into lines_ at a size; returns the widest line.
    float BreakLines(float size, bool wrap, float width);
    float TextHeight(const Font::LineMetrics& metrics, float lineSpacing) const;

    std::vector<Char> chars_;
    std::vector<Line> lines_;
};

} // namespace Engine::UI
