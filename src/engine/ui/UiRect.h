// UiRect: an axis-aligned rectangle of the user interface (x, y of its lower-left corner, width,
// height), in the units of whatever space it is given in; y points up, as screen positions do.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

namespace Engine::UI {

struct UiRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};

    static UiRect FromPositionSize(const glm::vec2& position, const glm::vec2& size) {
        return UiRect{position, position + size};
    }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    bool Contains(const glm::vec2& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    UiRect Intersect(const UiRect& other) const {
        UiRect result{glm::max(min, other.min), glm::min(max, other.max)};
        result.max = glm::max(result.max, result.min);
        return result;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// A 2D affine map (rotation, scale, translation) from an element's local space to canvas units.
struct UiAffine {
    glm::vec2 axisX{1, 0};
    glm::vec2 axisY{0, 1};
    glm::vec2 origin{0, 0};

    glm::vec2 Apply(const glm::vec2& point) const { return origin + axisX * point.x + axisY * point.y; }
    UiAffine Then(const UiAffine& inner) const {
        // this * inner: inner maps first.
        return UiAffine{axisX * inner.axisX.x + axisY * inner.axisX.y,
                        axisX * inner.axisY.x + axisY * inner.axisY.y, Apply(inner.origin)};
    }
    // False when the map is degenerate (a zero scale), and point is then left alone.
    bool InverseApply(const glm::vec2& point, glm::vec2& local) const {
        const float det = axisX.x * axisY.y - axisY.x * axisX.y;
        if (det == 0.0f) {
            return false;
        }
        const glm::vec2 d = point - origin;
        local = glm::vec2((d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det);
        return true;
    }
    // True when the map keeps rectangles axis-aligned (no rotation), so clipping can cut quads.
    bool IsAxisAligned() const { return axisX.y == 0.0f && axisY.x == 0.0f; }
};

} // namespace Engine::UI
