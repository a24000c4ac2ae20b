// ScrollRect: a scroll view. Dragging anywhere over it moves its content inside the viewport (the
// viewport is the scroll view's own rectangle unless given; give it a RectMask to clip). The
// content is expected anchored at the viewport's top-left with its pivot there (a vertical layout
// group with fitContent does this), so its anchored position is the scroll offset: y from 0 (top)
// to the height that does not fit, x from 0 to minus the width that does not fit. The content
// never leaves that range. Released, it coasts and slows down (decelerationRate is the fraction of
// speed kept after one second). A drag over a button inside the view scrolls and does not click.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::Content {
template <class T> class TypeDescription;
}

namespace Engine::UI {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    static void Describe(Content::TypeDescription<ScrollRect>& d);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;

    const glm::vec2& Velocity() const { return velocity_; }
    // 1 at the top, 0 at the bottom (1 when everything fits).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;

private:
    glm::vec2 Overflow() const;
    void Clamp();

    glm::vec2 velocity_{0, 0};
    bool dragging_ = false;
};

} // namespace Engine::UI
