/*
 * Cuts a rectangle into a three by three grid and appends a quad for each cell that has an area,
 * bottom row first and left to right. Quads already in the vector stay.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>

namespace Engine::UI {

void AddNineSlice(std::vector<UiQuad>& quads, const glm::vec2& min, const glm::vec2& max, glm::vec4 border,
                  const glm::vec2& uvMin, const glm::vec2& uvMax, const glm::vec4& uvBorder, Color32 color,
                  bool tinted, const UiTexture* texture) {
    // Borders wider than the rectangle shrink in proportion, as corners of a small panel must.
    const glm::vec2 size = max - min;
    // Borders of 20 and 20 on a width of 30 scale by 0.75 to 15 each and leave no middle column.
    // The test for a positive sum prevents a division by zero. uvBorder is not scaled, so a
    // shrunken corner still shows its whole piece of the texture.
    const float scaleX =
        border.x + border.z > size.x && border.x + border.z > 0 ? size.x / (border.x + border.z) : 1.0f;
    const float scaleY =
        border.y + border.w > size.y && border.y + border.w > 0 ? size.y / (border.y + border.w) : 1.0f;
    border.x *= scaleX;
    border.z *= scaleX;
    border.y *= scaleY;
    border.w *= scaleY;
    const float xs[4] = {min.x, min.x + border.x, max.x - border.z, max.x};
    const float ys[4] = {min.y, min.y + border.y, max.y - border.w, max.y};
    // v runs downwards: the bottom of the rectangle is uvMax.y.
    const float us[4] = {uvMin.x, uvMin.x + uvBorder.x, uvMax.x - uvBorder.z, uvMax.x};
    const float vs[4] = {uvMax.y, uvMax.y - uvBorder.y, uvMin.y + uvBorder.w, uvMin.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Zero borders leave just the centre quad.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            quads.push_back(UiQuad{{xs[column], ys[row]},
                                   {xs[column + 1], ys[row + 1]},
                                   {us[column], vs[row]},
                                   {us[column + 1], vs[row + 1]},
                                   color,
                                   tinted,
                                   texture});
        }
    }
}

} // namespace Engine::UI
