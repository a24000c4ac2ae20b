// TimeScaleSliderPresenter: a developer's slider for the game's time scale (the World's Time). The
// slider follows the time scale every frame, and moving it sets the time scale, unless the move is
// 0.01 or less, so the presenter's own writes never change it. The optional label shows the scale
// with one decimal.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Engine::UI {
class Slider;
class Text;
} // namespace Engine::UI

namespace Larkspur::UI::Presenters {

class TimeScaleSliderPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<TimeScaleSliderPresenter>& d);

    // Slider moves of this much or less leave the time scale alone.
    static constexpr float ChangeThreshold = 0.01f;

    Engine::Ref<Engine::UI::Text> timeScaleValueLabel;
    Engine::Ref<Engine::UI::Slider> timeScaleSlider;
    float minValue = 0;
    float maxValue = 10;

    // Applies the range and the current time scale to the slider again (after an edit of the fields).
    void ApplySettings();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnValueChanged(float value);

    Engine::Subscription valueChanged;
};

} // namespace Larkspur::UI::Presenters
