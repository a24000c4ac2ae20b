/*
 * Turns a JSON list of icon names and code points into one RGBA atlas and a JSON index of where
 * each icon sits. BakeIcons reads and checks the list, opens the font, and takes each glyph
 * through ReadGlyph and Scale into its own grid slot. Colours stay premultiplied until the pixels
 * enter the atlas, so that averaging does not pull in the colour of transparent pixels. An icon
 * that fails is reported and counted while the loop goes on, so one run names them all, but a
 * single failure keeps both files from being written.
 */
#include "app/IconBaker.h"

#include "engine/content/JsonText.h"
#include "game/GameContent.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Larkspur::App {
namespace {

constexpr int kColumns = 8;
// Transparent pixels between neighbouring cells: half of them lie on each side of a cell, so a
// sample taken just past an icon's edge does not pick up the next icon.
constexpr int kGutter = 4;

struct Bitmap {
    int width = 0;
    int height = 0;
    // Four floats from 0 to 1 per pixel, rows packed without padding: pixel (x, y) starts at (y *
    // width + x) * 4.
    std::vector<float> premultiplied; // RGBA
};

// The glyph's bitmap as premultiplied RGBA floats (colour bitmaps are BGRA, premultiplied already).
bool ReadGlyph(FT_Face face, Bitmap& bitmap) {
    const FT_Bitmap& source = face->glyph->bitmap;
    bitmap.width = static_cast<int>(source.width);
    bitmap.height = static_cast<int>(source.rows);
    bitmap.premultiplied.assign(static_cast<std::size_t>(bitmap.width * bitmap.height) * 4, 0.0f);
    for (int y = 0; y < bitmap.height; ++y) {
        // Rows are stepped by the bitmap's pitch in bytes, not by its width, because FreeType may
        // pad them.
        const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < bitmap.width; ++x) {
            float* pixel = &bitmap.premultiplied[static_cast<std::size_t>(y * bitmap.width + x) * 4];
            if (source.pixel_mode == FT_PIXEL_MODE_BGRA) {
                const unsigned char* p = row + x * 4;
                pixel[0] = p[2] / 255.0f;
                pixel[1] = p[1] / 255.0f;
                pixel[2] = p[0] / 255.0f;
                pixel[3] = p[3] / 255.0f;
            } else if (source.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // Coverage becomes white with that alpha: a grey value of 128 gives about 0.502 in
                // all four channels, which is white at half opacity once premultiplied.
                const float a = row[x] / 255.0f;
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = a;
            } else {
                return false;
            }
        }
    }
    // A glyph without pixels, such as a space, skips both loops and is refused here; BakeIcons
    // would otherwise divide by a zero size.
    return bitmap.width > 0 && bitmap.height > 0;
}

// Area-averaged scaling of a premultiplied bitmap into a width x height block.
std::vector<float> Scale(const Bitmap& source, int width, int height) {
    std::vector<float> result(static_cast<std::size_t>(width * height) * 4, 0.0f);
    // Source pixels per target pixel. Scaling 136 pixels to 96 gives 1.4167, so target pixel 1
    // covers 1.4167 to 2.8333 and takes source pixel 1 with weight 0.5833 and source pixel 2 with
    // weight 0.8333. When enlarging, the box is smaller than a source pixel and may lie wholly
    // inside one.
    const float sx = static_cast<float>(source.width) / static_cast<float>(width);
    const float sy = static_cast<float>(source.height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float x0 = static_cast<float>(x) * sx;
            const float y0 = static_cast<float>(y) * sy;
            const float x1 = x0 + sx;
            const float y1 = y0 + sy;
            float sum[4] = {0, 0, 0, 0};
            float area = 0;
            // The second bound matters at the last row: float rounding can push y1 just past the
            // source's height, and ceil would then reach one row too far.
            for (int v = static_cast<int>(y0); v < static_cast<int>(std::ceil(y1)) && v < source.height;
                 ++v) {
                const float wy =
                    std::min(y1, static_cast<float>(v + 1)) - std::max(y0, static_cast<float>(v));
                for (int u = static_cast<int>(x0); u < static_cast<int>(std::ceil(x1)) && u < source.width;
                     ++u) {
                    const float wx =
                        std::min(x1, static_cast<float>(u + 1)) - std::max(x0, static_cast<float>(u));
                    const float w = wx * wy;
                    const float* p =
                        &source.premultiplied[static_cast<std::size_t>(v * source.width + u) * 4];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c] * w;
                    }
                    area += w;
                }
            }
            // Dividing by the weight really gathered, not by sx * sy, keeps the brightness right
            // where the box was cut off at the edge.
            for (int c = 0; c < 4; ++c) {
                result[static_cast<std::size_t>(y * width + x) * 4 + static_cast<std::size_t>(c)] =
                    area > 0 ? sum[c] / area : 0.0f;
            }
        }
    }
    return result;
}

// Rounds to the nearest step, so 0.5 becomes 128. The clamp comes first because dividing colour by
// alpha can land slightly above 1, which would wrap around in a byte.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

int BakeIcons(const std::optional<std::filesystem::path>& contentFolder,
              const std::filesystem::path& fontPath, std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = GameContent::ResolveFolder(contentFolder) / "ui";
    const std::filesystem::path sourcesPath = folder / "icon-sources.json";
    std::ifstream sourcesFile(sourcesPath);
    if (!sourcesFile) {
        err << "larkspur: cannot read " << sourcesPath.string() << "\n";
        return 1;
    }
    std::stringstream text;
    text << sourcesFile.rdbuf();
    Engine::Content::Json sources;
    std::string error;
    if (!Engine::Content::ParseJsonText(text.str(), sources, error)) {
        err << sourcesPath.string() << ": " << error << "\n";
        return 1;
    }
    // A list without cellSize gets 96; the range check below applies to either value.
    const int cell = sources.value("cellSize", 96);
    const auto& icons = sources["icons"];
    if (cell < 8 || cell > 512 || !icons.is_array() || icons.empty()) {
        err << sourcesPath.string() << ": needs a cellSize from 8 to 512 and a list of icons\n";
        return 1;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        err << "larkspur: FreeType did not start\n";
        return 1;
    }
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        err << "larkspur: cannot open the font " << fontPath.string()
            << " (Debian package fonts-noto-color-emoji)\n";
        FT_Done_FreeType(library);
        return 1;
    }
    // A font with fixed bitmap sizes cannot be set to an arbitrary one, so its last listed size is
    // selected and Scale does the fitting. An outline font is rendered at the cell's size
    // directly.
    if (FT_HAS_FIXED_SIZES(face)) {
        FT_Select_Size(face, face->num_fixed_sizes - 1);
    } else {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(cell));
    }

    // Ten icons with a cell of 96 give a pitch of 100, a width of 8 * 100 = 800 and a height of
    // (10 + 7) / 8 = 2 rows, 200 pixels. Fewer than eight icons make the atlas narrower.
    const int count = static_cast<int>(icons.size());
    const int pitch = cell + kGutter;
    const int width = std::min(count, kColumns) * pitch;
    const int height = (count + kColumns - 1) / kColumns * pitch;
    // Zero is fully transparent, so gutters and the margins around narrow icons need no drawing.
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(width * height) * 4, 0);
    Engine::Content::Json index = Engine::Content::Json::object();
    index["image"] = "icons.png";
    index["width"] = width;
    index["height"] = height;
    index["icons"] = Engine::Content::Json::array();
    int problems = 0;
    for (int i = 0; i < count; ++i) {
        const auto& icon = icons[static_cast<std::size_t>(i)];
        const std::string name = icon.value("name", "");
        const std::string hex = icon.value("codepoint", "");
        char* end = nullptr;
        const unsigned long codepoint = std::strtoul(hex.c_str(), &end, 16);
        // The whole text must be hexadecimal: "1F34E" passes, while "U+1F34E" stops at the U and
        // leaves end on it. Bad entries become glyph 0, which is also FreeType's answer for a
        // character the font lacks, so one check below covers both.
        const FT_UInt glyph =
            name.empty() || hex.empty() || *end != '\0' ? 0 : FT_Get_Char_Index(face, codepoint);
        Bitmap bitmap;
        // The order counts: each step works on what the one before left in the face's glyph slot.
        // Only a glyph that is not yet a bitmap is rendered, and ReadGlyph copies the pixels out
        // before the next load overwrites the slot.
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0 ||
            (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
             FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) ||
            !ReadGlyph(face, bitmap)) {
            err << sourcesPath.string() << ": icons[" << i << "] (\"" << name << "\", U+" << hex
                << "): the font has no such glyph\n";
            ++problems;
            continue;
        }
        // The longer side fills the cell and the shape is kept. A 136 x 128 glyph in a cell of 96
        // gets a factor of 0.7059 and becomes 96 x 90. The lower bound of 1 below keeps a very
        // thin glyph from rounding away to nothing.
        const float fit =
            static_cast<float>(cell) / static_cast<float>(std::max(bitmap.width, bitmap.height));
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(bitmap.width) * fit)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(bitmap.height) * fit)));
        const std::vector<float> scaled = Scale(bitmap, w, h);
        // The slot follows from the icon's place in the list. For that 96 x 90 glyph at i = 9,
        // column 1 and row 1, x0 is 100 + 2 + 0 = 102 and y0 is 100 + 2 + 3 = 105.
        const int x0 = (i % kColumns) * pitch + kGutter / 2 + (cell - w) / 2;
        const int y0 = (i / kColumns) * pitch + kGutter / 2 + (cell - h) / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float* p = &scaled[static_cast<std::size_t>(y * w + x) * 4];
                std::uint8_t* q = &atlas[static_cast<std::size_t>((y0 + y) * width + x0 + x) * 4];
                // PNG stores colour that is not premultiplied, so alpha is divided out again: 0.25
                // at alpha 0.5 is written as 128. Fully transparent pixels become black instead of
                // dividing by zero.
                const float a = p[3];
                for (int c = 0; c < 3; ++c) {
                    q[c] = Byte(a > 0 ? p[c] / a : 0.0f);
                }
                q[3] = Byte(a);
            }
        }
        // The index holds the rectangle actually drawn, without the cell's margins.
        index["icons"].push_back({{"name", name}, {"x", x0}, {"y", y0}, {"width", w}, {"height", h}});
    }
    // The face goes first: closing the library would release its faces too, and the handle would
    // then be stale.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (problems > 0) {
        err << problems << (problems == 1 ? " icon" : " icons") << " could not be baked; nothing written\n";
        return 1;
    }

    const std::filesystem::path imagePath = folder / "icons.png";
    if (!stbi_write_png(imagePath.c_str(), width, height, 4, atlas.data(), width * 4)) {
        err << "larkspur: cannot write " << imagePath.string() << "\n";
        return 1;
    }
    const std::filesystem::path indexPath = folder / "icons.json";
    std::ofstream indexFile(indexPath);
    indexFile << index.dump(2) << "\n";
    if (!indexFile) {
        err << "larkspur: cannot write " << indexPath.string() << "\n";
        return 1;
    }
    out << "Baked " << count << " icons into " << imagePath.string() << " (" << width << " x " << height
        << ")\n";
    return 0;
}

} // namespace Larkspur::App
