// CanvasGroup: fades and disables a whole subtree of the interface. Its alpha multiplies the alpha
// of everything below it (groups below multiply again); with blocksRaycasts off nothing below is
// hit by pointers (they pass through to what lies beneath); with interactable off the buttons,
// toggles and sliders below ignore presses.
#pragma once

#include "engine/scene/Component.h"

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class CanvasGroup : public Component {
public:
    static void Describe(Content::TypeDescription<CanvasGroup>& d);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
};

// RectMask: clips the drawing and the pointer hits of everything below it to its rectangle (the
// viewport of a scroll view). Masks below masks clip to the intersection. Clipping is exact for
// elements that are not rotated; a rotated element is kept or dropped whole.
class RectMask : public Component {
public:
    static void Describe(Content::TypeDescription<RectMask>& d);
};

// Whether pointer presses reach the selectables at object: false when a CanvasGroup on it or a
// parent is enabled and not interactable.
bool GroupsAllowInteraction(const SceneObject& object);

} // namespace Engine::UI
