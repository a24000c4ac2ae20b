/*
 * Builds the quads of a sprite or flat panel, with an optional shadow behind it. MeshInputsChanged
 * compares the present inputs with those BuildMesh last recorded in built_, so a setting that
 * affects the quads has to be part of Inputs to be noticed. BuildMesh appends the shadow first,
 * then the body as one quad or nine slices, and finally cuts the body alone when the image is
 * Filled.
 */
#include "engine/ui/Image.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace Engine::UI {

void Image::Describe(Content::TypeDescription<Image>& d) {
    d.Base<Graphic>();
    d.Field("spriteName", &Image::spriteName);
    d.Field("type", &Image::type);
    d.Field("preserveAspect", &Image::preserveAspect);
    d.Field("fillMethod", &Image::fillMethod);
    d.Field("fillOrigin", &Image::fillOrigin);
    d.Field("fillAmount", &Image::fillAmount);
    d.Field("cornerRadius", &Image::cornerRadius);
    d.Field("shadowSize", &Image::shadowSize);
    d.Field("shadowOffset", &Image::shadowOffset);
    d.Field("shadowColor", &Image::shadowColor);
}

void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

// A sprite set from code wins over spriteName. The name is looked up anew on each call, so nothing
// here has to be reset when it changes.
const Sprite* Image::ResolvedSprite() const {
    if (sprite) {
        return sprite.get();
    }
    if (spriteName.empty()) {
        return nullptr;
    }
    const UiSystem* system = GetWorld().FindSystem<UiSystem>();
    return system ? system->FindSprite(spriteName) : nullptr;
}

Image::Inputs Image::CurrentInputs() const {
    // The values must stand in the order of the fields of Inputs. spriteName enters only as the
    // sprite it resolves to, so a name that starts to resolve later also counts as a change.
    return Inputs{ResolvedSprite(), type,         preserveAspect, fillMethod,   fillOrigin,
                  fillAmount,       cornerRadius, shadowSize,     shadowOffset, shadowColor};
}

bool Image::MeshInputsChanged() const {
    return !(CurrentInputs() == built_);
}

namespace {

// Cuts a quad to the part between lo and hi along one axis (0: x, 1: y), texture coordinates with it.
bool CutQuad(UiQuad& quad, int axis, float lo, float hi) {
    const float a = quad.min[axis];
    const float b = quad.max[axis];
    const float newA = std::max(a, lo);
    const float newB = std::min(b, hi);
    // Nothing of the quad is left. A quad without extent on this axis also ends here, so span is
    // above zero where it divides below.
    if (newB <= newA) {
        return false;
    }
    const float ua = quad.uvMin[axis];
    const float ub = quad.uvMax[axis];
    const float span = b - a;
    // A quad from 0 to 100 with coordinates 0.2 to 0.6, cut at lo = 25, starts at 0.2 + 0.4 * 0.25
    // = 0.3. Coordinates that run backwards work too, as ub - ua is then negative.
    quad.uvMin[axis] = ua + (ub - ua) * (newA - a) / span;
    quad.uvMax[axis] = ua + (ub - ua) * (newB - a) / span;
    quad.min[axis] = newA;
    quad.max[axis] = newB;
    return true;
}

} // namespace

void Image::BuildMesh(const MeshContext& context, const UiRect& rect, std::vector<UiQuad>& quads) {
    built_ = CurrentInputs();
    const UiAtlas& atlas = context.atlas;
    const Sprite* drawn = built_.sprite;
    const Color32 white{};
    glm::vec2 min = rect.min;
    glm::vec2 max = rect.max;

    if (shadowSize > 0 && shadowColor.w > 0) {
        // The shadow: the soft disc in nine slices, as wide as the blur, around the panel's shape.
        const float radius = std::max(cornerRadius, 0.0f) + shadowSize;
        const UiAtlas::Region& disc = atlas.SoftDisc();
        const glm::vec2 half = (disc.uvMax - disc.uvMin) * 0.5f;
        const glm::vec2 grow(shadowSize * 0.5f);
        AddNineSlice(quads, min - grow + shadowOffset, max + grow + shadowOffset, glm::vec4(radius),
                     disc.uvMin, disc.uvMax, glm::vec4(half.x, half.y, half.x, half.y),
                     ToColor32(shadowColor), false, &atlas.Texture());
    }
    // Quads from here on are the body. The fill below starts at this index, which leaves the
    // shadow whole.
    const std::size_t bodyStart = quads.size();

    if (drawn) {
        if (preserveAspect && type == ImageType::Simple && drawn->size.x > 0 && drawn->size.y > 0) {
            const glm::vec2 size = max - min;
            // The smaller ratio makes both sides fit: a 100 x 50 sprite in a 300 x 300 rectangle
            // is scaled by 3 to 300 x 150 and moved up by 75 to sit in the middle.
            const float scale = std::min(size.x / drawn->size.x, size.y / drawn->size.y);
            const glm::vec2 fitted = drawn->size * scale;
            min = min + (size - fitted) * 0.5f;
            max = min + fitted;
        }
        const UiTexture* texture = drawn->texture.get();
        // The v coordinates are swapped because the sprite's uvMin is the top of the image, while
        // the quad's min is its bottom edge.
        const glm::vec2 uvMin(drawn->uvMin.x, drawn->uvMax.y);
        const glm::vec2 uvMax(drawn->uvMax.x, drawn->uvMin.y);
        if (type == ImageType::Sliced && drawn->border != glm::vec4(0) && drawn->size.x > 0 &&
            drawn->size.y > 0) {
            // Borders are in sprite pixels, so they are converted to texture coordinates here; the
            // size test above keeps the divisor from being zero.
            const glm::vec2 uvPerPixel = (drawn->uvMax - drawn->uvMin) / drawn->size;
            const glm::vec4 uvBorder(drawn->border.x * uvPerPixel.x, drawn->border.y * uvPerPixel.y,
                                     drawn->border.z * uvPerPixel.x, drawn->border.w * uvPerPixel.y);
            AddNineSlice(quads, min, max, drawn->border, drawn->uvMin, drawn->uvMax, uvBorder, white, true,
                         texture);
        } else {
            quads.push_back(UiQuad{min, max, uvMin, uvMax, white, true, texture});
        }
    } else if (cornerRadius > 0) {
        const UiAtlas::Region& disc = atlas.Disc();
        // Borders of half the disc use it up completely: each corner gets a quarter, and the
        // slices between stretch its centre lines.
        const glm::vec2 half = (disc.uvMax - disc.uvMin) * 0.5f;
        AddNineSlice(quads, min, max, glm::vec4(cornerRadius), disc.uvMin, disc.uvMax,
                     glm::vec4(half.x, half.y, half.x, half.y), white, true, &atlas.Texture());
    } else {
        const glm::vec2 uv = atlas.WhiteUv();
        quads.push_back(UiQuad{min, max, uv, uv, white, true, &atlas.Texture()});
    }

    if (type == ImageType::Filled) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // fillAmount can be written without SetFillAmount, so it is clamped here as well.
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        const float span = max[axis] - min[axis];
        // For a bar from -50 to 50 at amount 0.3, origin 0 keeps -50 to -20 and any other origin
        // keeps 20 to 50.
        const float lo = fillOrigin == 0 ? min[axis] : max[axis] - span * amount;
        const float hi = fillOrigin == 0 ? min[axis] + span * amount : max[axis];
        std::size_t kept = bodyStart;
        for (std::size_t i = bodyStart; i < quads.size(); ++i) {
            UiQuad quad = quads[i];
            if (CutQuad(quad, axis, lo, hi)) {
                // Surviving quads are packed towards bodyStart in their old order. kept never
                // passes i, so no unread quad is overwritten.
                quads[kept++] = quad;
            }
        }
        quads.resize(kept);
    }
}

} // namespace Engine::UI
