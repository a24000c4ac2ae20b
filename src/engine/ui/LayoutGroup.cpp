/*
 * Sizes a row or column to its children and places them, with one code path for both directions: m
 * is the index of the main axis and c that of the cross axis. FitOwnSize writes only the group's
 * sizeDelta. ArrangeChildren reads the group's computed size, so it has to run after that
 * rectangle is computed, and before the children's own, which depend on the anchors, sizes and
 * positions it writes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine::UI {
namespace {

template <class F> void ForEachLaidOutChild(const SceneObject& object, F&& f) {
    for (SceneObject* child : object.Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        if (RectTransform* rect = child->GetComponent<RectTransform>()) {
            f(*rect);
        }
    }
}

// Fractions of the free room before a child: x from the left, y from the top.
glm::vec2 AlignmentFractions(TextAnchor anchor) {
    // Relies on TextAnchor counting three columns per row from the upper left: value 5 is column
    // 2, row 1, giving (1, 0.5).
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    return glm::vec2(static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f);
}

} // namespace

void LayoutGroup::FitOwnSize(RectTransform& self) const {
    if (!fitContent) {
        return;
    }
    const int m = vertical_ ? 1 : 0;
    float total = vertical_ ? padding.z + padding.w : padding.x + padding.y;
    int count = 0;
    ForEachLaidOutChild(GetSceneObject(), [&](RectTransform& child) {
        total += child.sizeDelta[m];
        ++count;
    });
    // Three children of 100 with spacing 5 and padding 10 and 20 give 30 + 300 + 10 = 340. Without
    // children the padding alone remains.
    total += spacing * static_cast<float>(std::max(count - 1, 0));
    self.sizeDelta[m] = total;
}

void LayoutGroup::ArrangeChildren(const RectTransform& self) const {
    const int m = vertical_ ? 1 : 0;
    const int c = 1 - m;
    // Inner box from the top-left corner, x right and y down.
    const glm::vec2 start(padding.x, padding.z);
    const glm::vec2 inner =
        glm::max(self.Size() - glm::vec2(padding.x + padding.y, padding.z + padding.w), glm::vec2(0));
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const glm::vec2 align = AlignmentFractions(childAlignment);

    float used = 0;
    int count = 0;
    ForEachLaidOutChild(GetSceneObject(), [&](RectTransform& child) {
        used += child.sizeDelta[m];
        ++count;
    });
    if (count == 0) {
        return;
    }
    used += spacing * static_cast<float>(count - 1);
    // Children that need more than the inner room leave no spare, so they start at the padding and
    // run past the far end.
    const float spare = std::max(inner[m] - used, 0.0f);
    // With 400 inside, two children of 100 and spacing 20, spare is 180: expanding adds 90 to each
    // slot, otherwise centring starts the row 90 further in.
    const float extraPerChild = expandMain ? spare / static_cast<float>(count) : 0.0f;
    float cursor = start[m] + (expandMain ? 0.0f : spare * align[m]);

    ForEachLaidOutChild(GetSceneObject(), [&](RectTransform& child) {
        glm::vec2 size = child.sizeDelta;
        const float slot = size[m] + extraPerChild;
        if (controlMain) {
            size[m] = slot;
        }
        if (controlCross) {
            size[c] = inner[c];
        }
        glm::vec2 corner; // top-left corner of the child, from the group's top-left, y down
        // A child that does not fill its slot is aligned within it; when the group controls the
        // main size the difference is zero.
        corner[m] = cursor + (slot - size[m]) * align[m];
        corner[c] = start[c] + (inner[c] - size[c]) * align[c];
        cursor += slot + spacing;

        child.anchorMin = child.anchorMax = glm::vec2(0, 1);
        child.sizeDelta = size;
        // Turns the y-down corner into the pivot's y-up offset from the top-left anchor. A 100 x
        // 40 child at corner (10, 20) with a centred pivot gets (60, -40).
        child.anchoredPosition =
            glm::vec2(corner.x + child.pivot.x * size.x, -corner.y - (1.0f - child.pivot.y) * size.y);
    });
}

} // namespace Engine::UI
