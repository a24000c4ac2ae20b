/*
 * Links a slider and the world's time scale in both directions. Update copies the time scale to
 * the slider and the label each frame, and OnValueChanged carries a slider move back. The
 * threshold in OnValueChanged breaks the loop between the two.
 */
#include "game/ui/presenters/TimeScaleSliderPresenter.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace Larkspur::UI::Presenters {

void TimeScaleSliderPresenter::Describe(Engine::Content::TypeDescription<TimeScaleSliderPresenter>& d) {
    d.Field("timeScaleValueLabel", &TimeScaleSliderPresenter::timeScaleValueLabel);
    d.Field("timeScaleSlider", &TimeScaleSliderPresenter::timeScaleSlider).Required();
    d.Field("minValue", &TimeScaleSliderPresenter::minValue);
    d.Field("maxValue", &TimeScaleSliderPresenter::maxValue);
}

void TimeScaleSliderPresenter::Awake() {
    // Applied before subscribing, so this first write cannot reach OnValueChanged.
    ApplySettings();
    if (Engine::UI::Slider* slider = timeScaleSlider.Get()) {
        valueChanged = slider->ValueChanged.Subscribe([this](float value) { OnValueChanged(value); });
    }
}

void TimeScaleSliderPresenter::ApplySettings() {
    if (Engine::UI::Slider* slider = timeScaleSlider.Get()) {
        // The limits go in before the value, so the value is set with the new range in place.
        slider->minValue = minValue;
        slider->maxValue = maxValue;
        slider->SetValue(GetWorld().GetTime().TimeScale(), false);
    }
}

void TimeScaleSliderPresenter::Update() {
    const float timeScale = GetWorld().GetTime().TimeScale();
    if (Engine::UI::Slider* slider = timeScaleSlider.Get()) {
        // Also picks up time scale changes made elsewhere. Should this write raise ValueChanged,
        // the value equals the current scale and the handler ignores it.
        slider->SetValue(timeScale);
    }
    if (Engine::UI::Text* label = timeScaleValueLabel.Get()) {
        char text[32];
        const int written = std::snprintf(text, sizeof text, "%.1f", static_cast<double>(timeScale));
        if (written > 0) {
            label->SetText(std::string_view(text, static_cast<std::size_t>(written)));
        }
    }
}

void TimeScaleSliderPresenter::OnValueChanged(float value) {
    Engine::Time& time = GetWorld().GetTime();
    // At a scale of 1.0, a move to 1.005 is ignored, while a move to 1.5 is applied.
    if (std::abs(value - time.TimeScale()) > ChangeThreshold) {
        time.SetTimeScale(value);
    }
}

void TimeScaleSliderPresenter::OnDestroy() {
    valueChanged.Dispose();
}

} // namespace Larkspur::UI::Presenters
