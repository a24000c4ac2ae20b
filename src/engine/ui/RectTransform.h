// RectTransform: the rectangle of a user-interface element, placed relative to its parent's
// rectangle. The anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; where they
// coincide the element has the size sizeDelta, where they differ the element stretches between them
// and sizeDelta is added to that span. The pivot (a fraction of the element's own rectangle) is the
// point that anchoredPosition places, measured from the anchors' reference point, and the point the
// object's Transform scales and turns about (local scale x/y, rotation about z), as a button's
// bounce does.
//
// Canvas units: a screen canvas measures the reference screen (1080 x 1920 scaled, see Canvas), y up
// from the bottom-left corner. The canvas computes every element's rectangle once per layout pass;
// Rect() and LocalToCanvas() give the result of the last pass. Order among siblings (the scene
// object's sibling index) is drawing order: later siblings are drawn over earlier ones and are hit
// first.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class RectTransform : public Component {
public:
    static void Describe(Content::TypeDescription<RectTransform>& d);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    const glm::vec2& AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& value) { anchoredPosition = value; }
    // Both anchors at once (a fixed-size element anchored at one point).
    void SetAnchors(const glm::vec2& anchor) { anchorMin = anchorMax = anchor; }
    // Stretches over the whole parent, inset by nothing.
    void StretchToParent();

    // Results of the last layout pass. The rectangle in the element's own space has the pivot at
    // the origin.
    const UiRect& Rect() const { return rect_; }
    glm::vec2 Size() const { return rect_.Size(); }
    const UiAffine& LocalToCanvas() const { return localToCanvas_; }
    // The axis-aligned bounds of the rectangle in canvas units.
    UiRect CanvasBounds() const;

    // Places this element in a parent rectangle (given in the parent's own space) under the
    // parent's map to canvas units.
    void Compute(const UiRect& parentRect, const UiAffine& parentToCanvas);
    // For the root of a canvas: the rectangle and map are given.
    void SetComputed(const UiRect& rect, const UiAffine& localToCanvas);

private:
    UiRect rect_;
    UiAffine localToCanvas_;
};

} // namespace Engine::UI
