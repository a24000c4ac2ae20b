/*
 * Computes an element's rectangle and its map to canvas units from the parent's. Compute needs the
 * parent's finished results, so a layout pass runs from the root, whose values come through
 * SetComputed, down to the leaves. Changes to the anchors, pivot or offsets show in Rect and
 * LocalToCanvas only after the next pass.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Engine::UI {

void RectTransform::Describe(Content::TypeDescription<RectTransform>& d) {
    d.Field("anchorMin", &RectTransform::anchorMin);
    d.Field("anchorMax", &RectTransform::anchorMax);
    d.Field("pivot", &RectTransform::pivot);
    d.Field("anchoredPosition", &RectTransform::anchoredPosition);
    d.Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::StretchToParent() {
    anchorMin = glm::vec2(0, 0);
    anchorMax = glm::vec2(1, 1);
    sizeDelta = glm::vec2(0, 0);
    anchoredPosition = glm::vec2(0, 0);
}

UiRect RectTransform::CanvasBounds() const {
    // All four corners are mapped because a turned or mirrored element may have its extremes at
    // any of them.
    const glm::vec2 corners[4] = {
        localToCanvas_.Apply(rect_.min), localToCanvas_.Apply({rect_.max.x, rect_.min.y}),
        localToCanvas_.Apply(rect_.max), localToCanvas_.Apply({rect_.min.x, rect_.max.y})};
    UiRect bounds{corners[0], corners[0]};
    for (const glm::vec2& corner : corners) {
        bounds.min = glm::min(bounds.min, corner);
        bounds.max = glm::max(bounds.max, corner);
    }
    return bounds;
}

void RectTransform::Compute(const UiRect& parentRect, const UiAffine& parentToCanvas) {
    const glm::vec2 parentSize = parentRect.Size();
    const glm::vec2 anchorLow = parentRect.min + anchorMin * parentSize;
    const glm::vec2 anchorHigh = parentRect.min + anchorMax * parentSize;
    // For a parent from 0 to 1000 with anchors 0.2 and 0.8, a sizeDelta of -40 gives 600 - 40 =
    // 560. With a centred pivot and no offset, the pivot lies at 500 and the rectangle runs from
    // -280 to 280 around it. A negative result becomes 0.
    const glm::vec2 size = glm::max(anchorHigh - anchorLow + sizeDelta, glm::vec2(0));
    const glm::vec2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    rect_ = UiRect{-pivot * size, (glm::vec2(1) - pivot) * size};

    const Transform& transform = GetTransform();
    const glm::vec3& scale = transform.LocalScale();
    UiAffine local;
    local.origin = pivotInParent;
    const glm::quat& rotation = transform.LocalRotation();
    // Without a rotation the axes are just the scale, which spares the quaternion products.
    if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f) {
        local.axisX = glm::vec2(scale.x, 0);
        local.axisY = glm::vec2(0, scale.y);
    } else {
        const glm::vec3 x = rotation * glm::vec3(scale.x, 0, 0);
        const glm::vec3 y = rotation * glm::vec3(0, scale.y, 0);
        // Dropping z flattens the turned axes onto the canvas plane, so a turn about x or y shows
        // as foreshortening.
        local.axisX = glm::vec2(x.x, x.y);
        local.axisY = glm::vec2(y.x, y.y);
    }
    localToCanvas_ = parentToCanvas.Then(local);
}

void RectTransform::SetComputed(const UiRect& rect, const UiAffine& localToCanvas) {
    rect_ = rect;
    localToCanvas_ = localToCanvas;
}

} // namespace Engine::UI
