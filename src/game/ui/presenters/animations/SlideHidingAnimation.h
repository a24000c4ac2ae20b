// SlideHidingAnimation: slides a panel between two authored rest positions, the anchored positions
// of the visiblePosition and hiddenPosition markers.
//
// Show(instant) raises Showing, kills this component's running slide without completing it (so an
// interrupted slide raises neither Shown nor Hidden), marks the panel visible and either jumps to
// the visible position (instant: no Shown) or slides there over 0.5 s with in-out elastic easing
// and raises Shown at the end. Hide mirrors it. Neither checks the current state: showing a visible
// panel raises Showing again and replays the slide from where the panel stands.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Larkspur::UI::Presenters::Animations {

class SlideHidingAnimation : public Engine::Component {
public:
    static constexpr float SlideDuration = 0.5f;

    static void Describe(Engine::Content::TypeDescription<SlideHidingAnimation>& d);

    Engine::Ref<Engine::UI::RectTransform> animatedTransform;
    Engine::Ref<Engine::UI::RectTransform> visiblePosition;
    Engine::Ref<Engine::UI::RectTransform> hiddenPosition;

    Engine::Event<> Showing;
    Engine::Event<> Shown;
    Engine::Event<> Hiding;
    Engine::Event<> Hidden;

    bool IsVisible() const { return isVisible; }
    void Show(bool instant);
    void Hide(bool instant);

private:
    void Slide(Engine::Event<>& starting, Engine::Event<>& finished, const Engine::UI::RectTransform* marker,
               bool visible, bool instant);

    bool isVisible = false;
};

} // namespace Larkspur::UI::Presenters::Animations
