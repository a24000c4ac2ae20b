/*
 * Loads TrueType faces and answers glyph, metric and bitmap queries through stb_truetype. Load
 * reads the files and passes their bytes to FromMemory, which checks each face and builds the
 * font. Find then picks a face and glyph index for a character, and that pair is what Advance,
 * Kerning and Rasterize take. Sizes become scales by dividing by a face's ascent minus descent.
 */
#include "engine/ui/Font.h"

#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Engine::UI {

struct Font::Face {
    // info points into these bytes, so they must stay unchanged for as long as the face is used.
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info{};
    float unitsPerPixelHeight = 1; // ascent - descent in font units
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    // Glyph indices of the first 256 code points, looked up once.
    std::array<int, 256> latin{};
};

namespace {
// Atomic, so fonts created on different threads still get different ids.
std::atomic<std::uint64_t> nextFontId{1};
}

Font::Font() : id_(nextFontId.fetch_add(1)) {}
// Defined here because destroying the faces needs the complete Face type, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::vector<std::filesystem::path>& files, std::string& error) {
    std::vector<std::vector<std::uint8_t>> faces;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        // Opened at the end, so the position is the size; -1 marks a file that did not open. An
        // empty file passes this step and is rejected in FromMemory.
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        std::vector<std::uint8_t>& face = faces.emplace_back(size > 0 ? static_cast<std::size_t>(size) : 0);
        // One read of the whole file (a font is most of a megabyte).
        if (size < 0 || !in.seekg(0) ||
            !in.read(reinterpret_cast<char*>(face.data()), static_cast<std::streamsize>(size))) {
            error = "Cannot read the font file " + file.string();
            return nullptr;
        }
    }
    return FromMemory(std::move(faces), error);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::vector<std::uint8_t>> faces, std::string& error) {
    if (faces.empty()) {
        error = "A font needs at least one face";
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot call it.
    std::shared_ptr<Font> font(new Font());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        auto face = std::make_unique<Face>();
        // Moved into place before stbtt_InitFont, which keeps a pointer to the bytes.
        face->data = std::move(faces[i]);
        const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            error = "Face " + std::to_string(i) + " is not a TrueType font";
            return nullptr;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        // Descent is negative, so this is the full height: 800 and -200 give 1000. It is a divisor
        // later, hence the check for zero or less.
        face->unitsPerPixelHeight = static_cast<float>(face->ascent - face->descent);
        if (face->unitsPerPixelHeight <= 0) {
            error = "Face " + std::to_string(i) + " has no vertical metrics";
            return nullptr;
        }
        for (int c = 0; c < 256; ++c) {
            face->latin[static_cast<std::size_t>(c)] = stbtt_FindGlyphIndex(&face->info, c);
        }
        font->faces_.push_back(std::move(face));
    }
    return font;
}

int Font::FaceCount() const {
    return static_cast<int>(faces_.size());
}

Font::Glyph Font::Find(char32_t codepoint) const {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const Face& face = *faces_[i];
        const int index = codepoint < 256 ? face.latin[codepoint]
                                          : stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
        // Index 0 is TrueType's missing glyph, so the search goes on to the next face; the order
        // of the faces is their priority.
        if (index != 0) {
            return Glyph{static_cast<int>(i), index};
        }
    }
    return Glyph{};
}

Font::LineMetrics Font::Metrics(float size) const {
    // The primary face alone sets the line, so fallback characters do not change its height. With
    // ascent 800, descent -200 and size 20 the scale is 0.02, giving 16 and -4.
    const Face& face = *faces_.front();
    const float scale = size / face.unitsPerPixelHeight;
    return LineMetrics{static_cast<float>(face.ascent) * scale, static_cast<float>(face.descent) * scale,
                       static_cast<float>(face.lineGap) * scale};
}

float Font::Advance(Glyph glyph, float size) const {
    if (glyph.face < 0) {
        return 0;
    }
    const Face& face = *faces_[static_cast<std::size_t>(glyph.face)];
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyph.index, &advance, &bearing);
    // Uses the glyph's own face, whose units may differ from the primary's. An advance of 500 in a
    // face 1000 units high is 10 at size 20.
    return static_cast<float>(advance) * size / face.unitsPerPixelHeight;
}

float Font::Kerning(Glyph left, Glyph right, float size) const {
    // This also covers a missing right glyph: its face of -1 differs from a valid left one.
    if (left.face < 0 || left.face != right.face) {
        return 0;
    }
    const Face& face = *faces_[static_cast<std::size_t>(left.face)];
    const int kern = stbtt_GetGlyphKernAdvance(&face.info, left.index, right.index);
    return static_cast<float>(kern) * size / face.unitsPerPixelHeight;
}

bool Font::Rasterize(Glyph glyph, int pixelSize, std::vector<std::uint8_t>& coverage, int box[4]) const {
    if (glyph.face < 0 || pixelSize <= 0) {
        return false;
    }
    const Face& face = *faces_[static_cast<std::size_t>(glyph.face)];
    const float scale = static_cast<float>(pixelSize) / face.unitsPerPixelHeight;
    stbtt_GetGlyphBitmapBox(&face.info, glyph.index, scale, scale, &box[0], &box[1], &box[2], &box[3]);
    const int width = box[2] - box[0];
    const int height = box[3] - box[1];
    // A glyph without an outline has an empty box; coverage is left as it was.
    if (width <= 0 || height <= 0) {
        return false;
    }
    // One byte per pixel in rows of exactly width bytes, matching the stride passed below; the
    // caller's buffer is reused when large enough.
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    stbtt_MakeGlyphBitmap(&face.info, coverage.data(), width, height, width, scale, scale, glyph.index);
    return true;
}

} // namespace Engine::UI
