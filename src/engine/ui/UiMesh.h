// UiQuad: one textured rectangle of a graphic's mesh, in the element's own space (the space of
// RectTransform::Rect()). A graphic builds its quads once and keeps them until something it shows
// changes; the canvas then maps them to canvas units, tints and clips them while batching.
#pragma once

#include "engine/ui/UiColor.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine::UI {

class UiTexture;

struct UiQuad {
    glm::vec2 min;
    glm::vec2 max;
    // Texture coordinates at min (lower-left; v counts from the top) and at max.
    glm::vec2 uvMin;
    glm::vec2 uvMax;
    Color32 color;
    // Tinted quads are multiplied by the graphic's colour; others (markup colours, shadows) keep
    // their colour and only take the graphic's alpha.
    bool tinted;
    const UiTexture* texture;
};

// Nine quads of a rectangle whose corners keep their size: border is left, bottom, right, top in
// local units, uvBorder the same in texture coordinates of the region uvMin..uvMax (v down).
void AddNineSlice(std::vector<UiQuad>& quads, const glm::vec2& min, const glm::vec2& max, glm::vec4 border,
                  const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& uvBorder, Color32 color,
                  bool tinted, const UiTexture* texture);

} // namespace Engine::UI
