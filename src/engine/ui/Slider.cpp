/*
 * Turns presses and drags along a rectangle into a value between two limits, and shows that value
 * by moving the anchors of two other rectangles. Pointer input runs through FollowPointer,
 * SetNormalizedValue and SetValue; the last stores the result, refreshes the anchors and raises
 * the event. Code that writes the public value field directly bypasses the limits and the event,
 * and the anchors stay where they are until the next SetValue.
 */
#include "engine/ui/Slider.h"

#include "engine/content/TypeDescription.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void Slider::Describe(Content::TypeDescription<Slider>& d) {
    d.Base<Selectable>();
    d.Field("minValue", &Slider::minValue);
    d.Field("maxValue", &Slider::maxValue);
    d.Field("wholeNumbers", &Slider::wholeNumbers);
    d.Field("value", &Slider::value);
    d.Field("direction", &Slider::direction);
    d.Field("fillRect", &Slider::fillRect);
    d.Field("handleRect", &Slider::handleRect);
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::SetValue(float newValue, bool notify) {
    // std::clamp needs its low bound first, so the limits are sorted here and minValue may be the
    // larger one.
    float clamped = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    // An unchanged value raises no event, but the anchors are still refreshed because the limits
    // or the direction may have changed.
    if (clamped == value) {
        UpdateVisuals();
        return;
    }
    // Stored before the event, so a listener that reads the slider sees the new value.
    value = clamped;
    UpdateVisuals();
    if (notify) {
        ValueChanged.Raise(value);
    }
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue) {
        return 0;
    }
    // Also works for descending limits: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * normalized);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) {
        FollowPointer(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) {
        FollowPointer(eventData);
    }
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const RectTransform* rect = GetComponent<RectTransform>();
    glm::vec2 point{0, 0};
    glm::vec2 local{0, 0};
    // The order matters: the null checks come first, and the screen conversion fills point before
    // the inverse transform reads it.
    if (!canvas || !rect || !canvas->ScreenToCanvasPoint(eventData.position, point) ||
        !rect->LocalToCanvas().InverseApply(point, local)) {
        return;
    }
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    const float span = rect->Rect().max[axis] - rect->Rect().min[axis];
    if (span <= 0) {
        return;
    }
    float t = std::clamp((local[axis] - rect->Rect().min[axis]) / span, 0.0f, 1.0f);
    // These directions start at the far end of the axis: a press a quarter of the way from the
    // left gives 0.75 for RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. Anchors on the other axis are
        // left alone.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float position = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = position;
        handle->anchorMax[axis] = position;
    }
}

} // namespace Engine::UI
