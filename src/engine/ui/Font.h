// Font: a typeface for the user interface, read from TrueType files at run time with stb_truetype
// (which the browser build compiles too). A font is a primary face and fallbacks: a character the
// primary face lacks is taken from the first fallback that has it (the UI's rounded face first,
// DejaVu behind it for everything else).
//
// A Font holds only the immutable font data, so one loaded font can serve several Worlds; the
// rasterised glyphs live in each World's UiAtlas.
//
// Sizes: a font size is the pixel height from the highest ascender to the lowest descender of the
// primary face, in canvas units.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

class Font {
public:
    // A glyph of one of the faces; face is -1 when no face has the character.
    struct Glyph {
        int face = -1;
        int index = 0;
    };
    struct LineMetrics {
        float ascent = 0;  // above the baseline, positive
        float descent = 0; // below the baseline, negative
        float lineGap = 0;
        float LineHeight() const { return ascent - descent + lineGap; }
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The first file is the primary face. Null, with error set, when a file cannot be read or is
    // not a font.
    static std::shared_ptr<Font> Load(const std::vector<std::filesystem::path>& files, std::string& error);
    static std::shared_ptr<Font> FromMemory(std::vector<std::vector<std::uint8_t>> faces, std::string& error);

    int FaceCount() const;
    Glyph Find(char32_t codepoint) const;
    LineMetrics Metrics(float size) const;
    // Horizontal advance and kerning (zero between glyphs of different faces), in size units.
    float Advance(Glyph glyph, float size) const;
    float Kerning(Glyph left, Glyph right, float size) const;
    // The bitmap of a glyph at a pixel height; box is x0, y0, x1, y1 in pixels from the pen
    // position, y down. Returns false for an empty glyph (a space).
    bool Rasterize(Glyph glyph, int pixelSize, std::vector<std::uint8_t>& coverage, int box[4]) const;
    // An id for atlas keys, unique among live fonts.
    std::uint64_t Id() const { return id_; }

private:
    struct Face;
    Font();
    std::vector<std::unique_ptr<Face>> faces_;
    std::uint64_t id_;
};

} // namespace Engine::UI
