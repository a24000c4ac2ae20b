/*
 * Turns a string into positioned glyph quads in three stages: Decode makes characters, BreakLines
 * groups them into lines at one size, and Layout places them using the atlas. Advances and kerning
 * are kept at size 1, so best fit can try many sizes without decoding again. The stages share
 * chars_ and lines_, which each call overwrites, so Decode must run before BreakLines, and
 * BreakLines before TextHeight.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::UI {
namespace {

// An opening tag nested deeper than this is not applied and is shown as written.
constexpr std::size_t kMaxColorDepth = 16;

// One code point from the front of text; malformed bytes give U+FFFD one byte at a time.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xe0) == 0xc0) {
        // The lead byte gives the top bits and each following byte adds six: C3 A9 starts as 3 and
        // becomes (3 << 6) | 0x29 = U+00E9.
        length = 2;
        cp = lead & 0x1fu;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        cp = lead & 0x0fu;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        ++i;
        return 0xfffd;
    }
    // A sequence cut off by the end of the text must be caught before the loop reads past it.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xfffd;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        // Skipping only the lead byte lets a valid character right after it survive: C3 41 gives
        // U+FFFD and then "A".
        if ((next & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (next & 0x3fu);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

bool IsBreakSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

} // namespace

void TextLayout::Decode(const TextSettings& settings, std::string_view text) {
    chars_.clear();
    const Font& font = *settings.font;
    std::array<Color32, kMaxColorDepth> colors{};
    std::size_t depth = 0;
    const Font::Glyph fallback = font.Find('?');
    std::size_t i = 0;
    while (i < text.size()) {
        if (settings.richText && text[i] == '<') {
            // Without a closing bracket, or with a tag not accepted below, control falls through
            // and "<" is read as an ordinary character.
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    if (auto color = ParseMarkupColor(tag.substr(6)); color && depth < kMaxColorDepth) {
                        colors[depth++] = *color;
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && depth > 0) {
                    --depth;
                    i = close + 1;
                    continue;
                }
            }
        }
        const char32_t cp = NextCodepoint(text, i);
        // The innermost open tag sets the colour; closing it brings back the one around it, or the
        // settings' colour at depth zero.
        Char c{cp, {}, 0, 0, depth > 0 ? colors[depth - 1] : settings.color, depth > 0};
        // A newline is stored without glyph or advance, as a marker for BreakLines. A carriage
        // return is dropped, so "\r\n" breaks once.
        if (cp != '\n' && cp != '\r') {
            c.glyph = font.Find(cp);
            if (c.glyph.face < 0) {
                c.glyph = fallback;
            }
            // Taken at size 1; BreakLines and Layout multiply it by the size in use.
            c.advance = font.Advance(c.glyph, 1);
            if (!chars_.empty() && chars_.back().codepoint != '\n') {
                c.kerning = font.Kerning(chars_.back().glyph, c.glyph, 1);
            }
        }
        if (cp != '\r') {
            chars_.push_back(c);
        }
    }
}

// Fills lines greedily. Each line is a half-open range of indices into chars_, and there is at
// least one line even for empty text.
float TextLayout::BreakLines(float size, bool wrap, float width) {
    lines_.clear();
    float widest = 0;
    std::size_t begin = 0;
    float lineWidth = 0;
    // The last space of the line and the width before it.
    std::size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    const auto finish = [&](std::size_t end, float w) {
        lines_.push_back(Line{begin, end, w});
        widest = std::max(widest, w);
    };
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const Char& c = chars_[i];
        if (c.codepoint == '\n') {
            // The newline belongs to neither line, so a text that ends with one gets an empty last
            // line.
            finish(i, lineWidth);
            begin = i + 1;
            lineWidth = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float step = (i > begin ? c.kerning : 0.0f) * size + c.advance * size;
        // A space never starts a new line; it may hang past the edge. Requiring i > begin puts at
        // least one character on each wrapped line, so a width narrower than a glyph still makes
        // progress.
        if (wrap && !IsBreakSpace(c.codepoint) && lineWidth + step > width && i > begin) {
            if (lastSpace != SIZE_MAX) {
                // The space is dropped from both lines. With advances of 1 and a width of 4, "ab
                // cd" overflows at "d": the first line is "ab" with width 2, and the next begins
                // at "c".
                finish(lastSpace, widthAtSpace);
                begin = lastSpace + 1;
            } else {
                finish(i, lineWidth);
                begin = i;
            }
            lastSpace = SIZE_MAX;
            lineWidth = 0;
            // Characters after the break were counted in the old line, so the new line is measured
            // again up to and including i. Its first character loses its kerning.
            for (std::size_t k = begin; k <= i; ++k) {
                lineWidth += (k > begin ? chars_[k].kerning : 0.0f) * size + chars_[k].advance * size;
            }
            continue;
        }
        if (IsBreakSpace(c.codepoint)) {
            lastSpace = i;
            widthAtSpace = lineWidth;
        }
        lineWidth += step;
    }
    finish(chars_.size(), lineWidth);
    return widest;
}

float TextLayout::TextHeight(const Font::LineMetrics& metrics, float lineSpacing) const {
    const float lines = static_cast<float>(lines_.size());
    // The first line takes ascent minus descent and each further one a spaced line height: with 8,
    // -2 and a line height of 12, three lines at spacing 1 take 10 + 24 = 34.
    return (metrics.ascent - metrics.descent) + (lines - 1) * metrics.LineHeight() * lineSpacing;
}

glm::vec2 TextLayout::Measure(const TextSettings& settings, std::string_view text) {
    if (!settings.font) {
        return glm::vec2(0);
    }
    Decode(settings, text);
    // With wrapping off the width argument is not used, so only newlines break the text. Best fit
    // is ignored here.
    const float width = BreakLines(settings.fontSize, false, 0);
    return glm::vec2(width, TextHeight(settings.font->Metrics(settings.fontSize), settings.lineSpacing));
}

TextLayoutResult TextLayout::Layout(const TextSettings& settings, std::string_view text, UiAtlas& atlas,
                                    std::vector<TextQuad>& quads) {
    quads.clear();
    TextLayoutResult result;
    // Returns a zero result with no quads. The font size must be positive even when best fit will
    // replace it.
    if (!settings.font || settings.fontSize <= 0) {
        return result;
    }
    const Font& font = *settings.font;
    Decode(settings, text);

    float size = settings.fontSize;
    float widest = 0;
    if (settings.bestFit) {
        // The largest whole size that fits, found by halving the range of sizes.
        int low = static_cast<int>(std::ceil(std::max(1.0f, settings.minSize)));
        int high = std::max(low, static_cast<int>(std::floor(settings.maxSize)));
        // If no size fits, the minimum is used and the text overflows. For 10 to 40 the search
        // tries 25 first, then 33 if that fits or 17 if it does not.
        int best = low;
        while (low <= high) {
            const int mid = (low + high) / 2;
            const float candidate = static_cast<float>(mid);
            const float w = BreakLines(candidate, settings.wrap, settings.extents.x);
            const float h = TextHeight(font.Metrics(candidate), settings.lineSpacing);
            // The small tolerance keeps float rounding from rejecting a size that fits exactly.
            if (w <= settings.extents.x + 0.01f && h <= settings.extents.y + 0.01f) {
                best = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // The search leaves the lines of its last candidate, which may not be the chosen size, so they
    // are broken again.
    widest = BreakLines(size, settings.wrap, settings.extents.x);
    const Font::LineMetrics metrics = font.Metrics(size);
    const float height = TextHeight(metrics, settings.lineSpacing);

    // Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, giving column 1
    // and row 2.
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    // The top edge of the text block, with y up: for a height of 100 and text 40 high it is 100,
    // 70 or 40 for the upper, middle and lower rows.
    float top = settings.extents.y;
    if (row == 1) {
        top = (settings.extents.y + height) * 0.5f;
    } else if (row == 2) {
        top = height;
    }
    // Glyphs are rasterised at a whole pixel size and scaled back to units: size 20 at 1.5 pixels
    // per unit gives 30 pixels and a factor of 2/3. The minimum of 1 prevents a division by zero.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size * settings.pixelsPerUnit)));
    const float pixelToUnit = size / static_cast<float>(pixelSize);
    // A glyph rasterised on the way may grow the atlas and move the texture coordinates of those
    // placed before it; the second pass then finds every glyph in place.
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint32_t generation = atlas.Generation();
        quads.clear();
        float baseline = top - metrics.ascent;
        for (const Line& line : lines_) {
            float x = 0;
            if (column == 1) {
                x = (settings.extents.x - line.width) * 0.5f;
            } else if (column == 2) {
                x = settings.extents.x - line.width;
            }
            for (std::size_t i = line.begin; i < line.end; ++i) {
                const Char& c = chars_[i];
                // The first character's kerning refers to the line before. BreakLines skips it
                // too, so the pen ends at line.width.
                if (i > line.begin) {
                    x += c.kerning * size;
                }
                if (!IsBreakSpace(c.codepoint)) {
                    const UiAtlas::GlyphEntry& glyph = atlas.GetGlyph(font, c.glyph, pixelSize);
                    if (!glyph.empty) {
                        // Box rows count downwards from the baseline, hence the subtraction and
                        // the swap of y and w: rows -20 to 5 at factor 0.5 span from 2.5 below the
                        // baseline to 10 above it.
                        const glm::vec2 min(x + static_cast<float>(glyph.box.x) * pixelToUnit,
                                            baseline - static_cast<float>(glyph.box.w) * pixelToUnit);
                        const glm::vec2 max(x + static_cast<float>(glyph.box.z) * pixelToUnit,
                                            baseline - static_cast<float>(glyph.box.y) * pixelToUnit);
                        quads.push_back(
                            TextQuad{min, max, glyph.region.uvMin, glyph.region.uvMax, c.color, c.markup});
                    }
                }
                x += c.advance * size;
            }
            baseline -= metrics.LineHeight() * settings.lineSpacing;
        }
        // An unchanged generation means the atlas did not grow during this pass, so the copied
        // texture coordinates still hold.
        if (atlas.Generation() == generation) {
            break;
        }
    }
    result.fontSize = size;
    result.size = glm::vec2(widest, height);
    result.lineCount = static_cast<int>(lines_.size());
    return result;
}

} // namespace Engine::UI
