/*
 * Packs a white patch, two discs and glyphs into one texture of fixed width that grows in height.
 * GetGlyph rasterises a glyph on its first request and caches it; Allocate finds room on shelves
 * filled from left to right. Growing changes the normalised coordinates of everything placed, so
 * it raises generation_ and recomputes the stored regions. Callers that copied coordinates must
 * fetch them again when the generation changes.
 */
#include "engine/ui/UiAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {
namespace {

// Empty pixels to the right of and below each item, so that filtering at its edge does not pick up
// a neighbour.
constexpr int kPadding = 1;
constexpr int kDiscSize = UiAtlas::kDiscRadius * 2;

std::uint64_t GlyphKey(const Font& font, Font::Glyph glyph, int pixelSize) {
    // From the top: 16 bits of font id, 8 of face, 24 of glyph index and 16 of pixel size. The
    // masks keep one part from spilling into the next.
    return ((font.Id() & 0xffff) << 48) | (static_cast<std::uint64_t>(glyph.face & 0xff) << 40) |
           (static_cast<std::uint64_t>(glyph.index & 0xffffff) << 16) |
           static_cast<std::uint64_t>(pixelSize & 0xffff);
}

void WriteAlpha(UiTexture& texture, int x, int y, std::uint8_t alpha) {
    std::uint8_t* pixel = texture.Row(y) + static_cast<std::size_t>(x) * 4;
    pixel[0] = 255;
    pixel[1] = 255;
    pixel[2] = 255;
    pixel[3] = alpha;
}

std::uint8_t AlphaByte(float alpha) {
    // Clamped first because the disc formula goes well outside 0 to 1, and narrowing to a byte
    // would wrap.
    return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

} // namespace

UiAtlas::UiAtlas() : texture_(kWidth, 256) {
    Allocate(4, 4, whitePosition_);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            WriteAlpha(texture_, whitePosition_.x + x, whitePosition_.y + y, 255);
        }
    }
    // A disc with an anti-aliased edge, and a soft one whose alpha falls off smoothly from the
    // centre to the rim: drawn as nine slices they make rounded panels and their shadows.
    Allocate(kDiscSize, kDiscSize, discPosition_);
    Allocate(kDiscSize, kDiscSize, softDiscPosition_);
    const float radius = static_cast<float>(kDiscRadius);
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            // Half a pixel is added to measure from the pixel's centre.
            const float dx = static_cast<float>(x) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // The edge fades over one pixel: alpha is full half a pixel inside the radius, one
            // half on it and zero half a pixel outside.
            WriteAlpha(texture_, discPosition_.x + x, discPosition_.y + y,
                       AlphaByte(radius - distance + 0.5f));
            const float t = std::clamp(distance / radius, 0.0f, 1.0f);
            // An inverted smoothstep, squared when written: halfway to the rim the falloff is 0.5
            // and the alpha 0.25.
            const float falloff = 1.0f - t * t * (3.0f - 2.0f * t);
            WriteAlpha(texture_, softDiscPosition_.x + x, softDiscPosition_.y + y,
                       AlphaByte(falloff * falloff));
        }
    }
    RefreshRegions();
}

glm::vec2 UiAtlas::WhiteUv() const {
    // The centre of the 4 by 4 patch, with white on every side so filtering stays white. It
    // depends on the current height, so a copy goes stale when the atlas grows.
    return glm::vec2((static_cast<float>(whitePosition_.x) + 2.0f) / static_cast<float>(texture_.Width()),
                     (static_cast<float>(whitePosition_.y) + 2.0f) / static_cast<float>(texture_.Height()));
}

UiAtlas::Region UiAtlas::RegionOf(const glm::ivec2& position, const glm::ivec2& size) const {
    const glm::vec2 scale(1.0f / static_cast<float>(texture_.Width()),
                          1.0f / static_cast<float>(texture_.Height()));
    // Row 128 is at 0.5 in a texture 256 high and at 0.25 once the height doubles.
    return Region{glm::vec2(position) * scale, glm::vec2(position + size) * scale};
}

void UiAtlas::RefreshRegions() {
    disc_ = RegionOf(discPosition_, glm::ivec2(kDiscSize));
    softDisc_ = RegionOf(softDiscPosition_, glm::ivec2(kDiscSize));
    for (auto& [key, entry] : glyphs_) {
        // Empty entries have no record in placed_, so at() would throw for them.
        if (!entry.empty) {
            const Placed& placed = placed_.at(key);
            entry.region = RegionOf(placed.position, placed.size);
        }
    }
}

bool UiAtlas::Allocate(int width, int height, glm::ivec2& position) {
    const int paddedWidth = width + kPadding;
    const int paddedHeight = height + kPadding;
    // Too wide for any shelf, so it is refused before the shelf state changes.
    if (paddedWidth > kWidth) {
        return false;
    }
    // The next shelf starts below the tallest item of this one; the space left at the right end
    // stays unused.
    if (cursorX_ + paddedWidth > kWidth) {
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + paddedHeight > texture_.Height()) {
        int height2 = texture_.Height();
        while (height2 < shelfY_ + paddedHeight && height2 < kMaxHeight) {
            height2 *= 2;
        }
        // Even the largest height is not enough. The texture and the caller's position are left as
        // they were.
        if (shelfY_ + paddedHeight > height2) {
            return false;
        }
        // The texture grows first because RefreshRegions divides by its new height.
        texture_.GrowHeight(height2);
        ++generation_;
        RefreshRegions();
    }
    position = glm::ivec2(cursorX_, shelfY_);
    cursorX_ += paddedWidth;
    shelfHeight_ = std::max(shelfHeight_, paddedHeight);
    return true;
}

const UiAtlas::GlyphEntry& UiAtlas::GetGlyph(const Font& font, Font::Glyph glyph, int pixelSize) {
    const std::uint64_t key = GlyphKey(font, glyph, pixelSize);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    GlyphEntry entry;
    int box[4] = {0, 0, 0, 0};
    if (font.Rasterize(glyph, pixelSize, scratch_, box)) {
        const glm::ivec2 size(box[2] - box[0], box[3] - box[1]);
        glm::ivec2 position;
        // Allocate may grow the texture and refresh the regions, but this glyph is not in the
        // cache yet, so its own region is computed afterwards.
        if (Allocate(size.x, size.y, position)) {
            for (int y = 0; y < size.y; ++y) {
                for (int x = 0; x < size.x; ++x) {
                    WriteAlpha(texture_, position.x + x, position.y + y,
                               scratch_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
                                        static_cast<std::size_t>(x)]);
                }
            }
            texture_.MarkChanged();
            entry.box = glm::ivec4(box[0], box[1], box[2], box[3]);
            entry.region = RegionOf(position, size);
            entry.empty = false;
            // Keeps the rule RefreshRegions relies on: each cached entry that is not empty has a
            // record here.
            placed_.emplace(key, Placed{position, size});
        } else if (!warnedFull_) {
            warnedFull_ = true;
            LogWarning("The user-interface atlas is full; glyphs that do not fit are left out");
        }
    }
    // Failures are cached too, as empty entries, so a glyph that could not be rasterised or placed
    // is not tried again on each request.
    return glyphs_.emplace(key, entry).first->second;
}

} // namespace Engine::UI
