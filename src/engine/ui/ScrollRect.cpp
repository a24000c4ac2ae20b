/*
 * Scrolls a content element inside a viewport by dragging, with inertia afterwards. Drags and
 * LateUpdate both move the content's anchoredPosition and then call Clamp, which holds it within
 * the overflow and stops the velocity at an edge. While dragging_ is set LateUpdate stays out, and
 * the drag only gathers the velocity that LateUpdate spends after the release.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void ScrollRect::Describe(Content::TypeDescription<ScrollRect>& d) {
    d.Field("content", &ScrollRect::content);
    d.Field("viewport", &ScrollRect::viewport);
    d.Field("horizontal", &ScrollRect::horizontal);
    d.Field("vertical", &ScrollRect::vertical);
    d.Field("inertia", &ScrollRect::inertia);
    d.Field("decelerationRate", &ScrollRect::decelerationRate);
}

glm::vec2 ScrollRect::Overflow() const {
    // Without a viewport of its own, the element carrying this component serves as the view.
    const RectTransform* view = viewport ? viewport.Get() : GetComponent<RectTransform>();
    const RectTransform* moved = content.Get();
    if (!view || !moved) {
        return glm::vec2(0);
    }
    // Sizes of the last layout pass, with the content's own size as authored when larger.
    const glm::vec2 contentSize = glm::max(moved->Size(), moved->sizeDelta);
    return glm::max(contentSize - view->Size(), glm::vec2(0));
}

void ScrollRect::Clamp() {
    RectTransform* moved = content.Get();
    if (!moved) {
        return;
    }
    const glm::vec2 overflow = Overflow();
    glm::vec2& offset = moved->anchoredPosition;
    const glm::vec2 before = offset;
    // Offset 0 shows the left and top edges. Content 900 high in a view of 600 may move up by 0 to
    // 300; an axis without overflow is pinned to 0.
    offset.x = std::clamp(offset.x, -overflow.x, 0.0f);
    offset.y = std::clamp(offset.y, 0.0f, overflow.y);
    if (offset.x != before.x) {
        velocity_.x = 0;
    }
    if (offset.y != before.y) {
        velocity_.y = 0;
    }
}

float ScrollRect::VerticalNormalizedPosition() const {
    const float overflow = Overflow().y;
    const RectTransform* moved = content.Get();
    if (!moved || overflow <= 0) {
        return 1;
    }
    // 1 is the top and 0 the bottom: an offset of 75 out of 300 gives 0.75, and setting 0.75 gives
    // 75 again.
    return 1.0f - std::clamp(moved->anchoredPosition.y / overflow, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (RectTransform* moved = content.Get()) {
        moved->anchoredPosition.y = (1.0f - std::clamp(value, 0.0f, 1.0f)) * Overflow().y;
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    // A press stops content that is still gliding, even if no drag follows.
    velocity_ = glm::vec2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& /*eventData*/) {
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* moved = content.Get();
    const Canvas* canvas = GetComponentInParent<Canvas>();
    if (!moved || !canvas) {
        return;
    }
    glm::vec2 delta = canvas->ScreenToCanvasDelta(eventData.position - eventData.delta, eventData.position);
    if (!horizontal) {
        delta.x = 0;
    }
    if (!vertical) {
        delta.y = 0;
    }
    moved->anchoredPosition += delta;
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    if (dt > 0) {
        // Averaging with the previous value evens out jumps between frames: a steady 500 units per
        // second gives 250, then 375, and so on.
        velocity_ = glm::mix(velocity_, delta / dt, 0.5f);
    }
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* moved = content.Get();
    if (!moved || dragging_) {
        return;
    }
    const float dt = GetWorld().GetTime().UnscaledDeltaTime();
    if (inertia && dt > 0 && (velocity_.x != 0 || velocity_.y != 0)) {
        // decelerationRate is the share of speed left after one second, so the power of dt makes
        // the slowdown independent of the frame rate. At 0.25, half a second leaves half the
        // speed.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        // The decay alone would only approach zero, so speeds below 1 unit per second are cut off.
        if (glm::length(velocity_) < 1) {
            velocity_ = glm::vec2(0);
        }
        moved->anchoredPosition += velocity_ * dt;
    } else if (!inertia) {
        velocity_ = glm::vec2(0);
    }
    // Runs without any velocity too, since the content or the view may have changed size.
    Clamp();
}

} // namespace Engine::UI
