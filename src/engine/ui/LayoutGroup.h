// HorizontalLayoutGroup / VerticalLayoutGroup: place the active children of an element in a row or
// a column, in sibling order, each at its own size (its sizeDelta), spacing apart, inside the
// padding. The group drives its children's anchors and positions (anchored at the top-left corner)
// and, when it controls them, their sizes on the other axis (the full inner width of a column).
// childForceExpand shares spare room on the main axis among the children (when it controls their
// size) or spreads them out. With fitContent the group sizes itself along the main axis to hold all
// children: the content of a scroll view.
//
// Padding is left, right, top, bottom. The canvas runs the layout in every layout pass, before the
// children's rectangles are computed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

#include <glm/glm.hpp>

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class RectTransform;

class LayoutGroup : public Component {
public:
    template <class Self> static void Describe(Content::TypeDescription<Self>& d);

    glm::vec4 padding{0, 0, 0, 0};
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool fitContent = false;

    // Called by the canvas: first the group's own size (fitContent), then, once its rectangle is
    // known, the children's placement.
    void FitOwnSize(RectTransform& self) const;
    void ArrangeChildren(const RectTransform& self) const;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
    static void Describe(Content::TypeDescription<HorizontalLayoutGroup>& d) { LayoutGroup::Describe(d); }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
    static void Describe(Content::TypeDescription<VerticalLayoutGroup>& d) { LayoutGroup::Describe(d); }
};

} // namespace Engine::UI

#include "engine/content/TypeDescription.h"

namespace Engine::UI {
template <class Self> void LayoutGroup::Describe(Content::TypeDescription<Self>& d) {
    d.Field("padding", &LayoutGroup::padding);
    d.Field("spacing", &LayoutGroup::spacing);
    d.Field("childAlignment", &LayoutGroup::childAlignment);
    d.Field("childControlWidth", &LayoutGroup::childControlWidth);
    d.Field("childControlHeight", &LayoutGroup::childControlHeight);
    d.Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
    d.Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
    d.Field("fitContent", &LayoutGroup::fitContent);
}
} // namespace Engine::UI
