// UiAtlas: one texture per World that holds everything the interface draws without a sprite of
// its own: a white block for flat colour, a disc for rounded corners, a soft disc for shadows, and
// the glyphs of every font at every pixel size in use, rasterised when first needed. Panels and
// the text on them so share a texture, which keeps a canvas to few draw commands.
//
// The texture is 1024 pixels wide and grows in height (up to 4096) as glyphs arrive; growing
// changes the normalised texture coordinates of what is already there, so Generation() moves on and
// every text lays itself out again. A glyph that finds no room is drawn as nothing, with one warning.
#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/UiTexture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace Engine::UI {

class UiAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;
    // Radius in pixels of the corner discs; a corner drawn larger is scaled up.
    static constexpr int kDiscRadius = 32;

    struct Region {
        glm::vec2 uvMin{0, 0};
        glm::vec2 uvMax{0, 0};
    };
    struct GlyphEntry {
        Region region;
        // Bitmap box relative to the pen position, pixels, y down.
        glm::ivec4 box{0, 0, 0, 0};
        bool empty = true;
    };

    UiAtlas();

    UiTexture& Texture() { return texture_; }
    const UiTexture& Texture() const { return texture_; }
    std::uint32_t Generation() const { return generation_; }

    // The centre of the white block: a texture coordinate whose sample is opaque white.
    glm::vec2 WhiteUv() const;
    const Region& Disc() const { return disc_; }
    const Region& SoftDisc() const { return softDisc_; }

    // The glyph at a pixel size, rasterised on first use.
    const GlyphEntry& GetGlyph(const Font& font, Font::Glyph glyph, int pixelSize);
    std::size_t GlyphCount() const { return glyphs_.size(); }

private:
    bool Allocate(int width, int height, glm::ivec2& position);
    Region RegionOf(const glm::ivec2& position, const glm::ivec2& size) const;
    void RefreshRegions();

    UiTexture texture_;
    std::uint32_t generation_ = 1;
    // Shelf packing: rows of the height of their tallest item.
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int cursorX_ = 0;
    glm::ivec2 whitePosition_{0, 0};
    glm::ivec2 discPosition_{0, 0};
    glm::ivec2 softDiscPosition_{0, 0};
    Region disc_;
    Region softDisc_;
    struct Placed {
        glm::ivec2 position;
        glm::ivec2 size;
    };
    std::unordered_map<std::uint64_t, GlyphEntry> glyphs_;
    std::unordered_map<std::uint64_t, Placed> placed_;
    std::vector<std::uint8_t> scratch_;
    bool warnedFull_ = false;
};

} // namespace Engine::UI
