// Slider: a value between minValue and maxValue set by pressing or dragging along the control's
// rectangle (the drag follows at once, without the drag threshold). The fill rectangle's anchors
// stretch from the start to the value and the handle sits at the value. wholeNumbers rounds.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    static void Describe(Content::TypeDescription<Slider>& d);

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> ValueChanged;

    float Value() const { return value; }
    // Clamped (and rounded for whole numbers); raises ValueChanged when it changes and notify.
    void SetValue(float newValue, bool notify = true);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void FollowPointer(const PointerEventData& eventData);
    void UpdateVisuals();
};

} // namespace Engine::UI
