/*
 * Show and Hide differ only in the events, marker and flag they hand to Slide, which does all the
 * work. IsVisible tells the direction last asked for, not where the panel stands: it is already
 * true while the panel is still sliding in.
 */
#include "game/ui/presenters/animations/SlideHidingAnimation.h"

#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTweens.h"
#include "game/applicationsetup/MotionSection.h"

namespace Larkspur::UI::Presenters::Animations {

void SlideHidingAnimation::Describe(Engine::Content::TypeDescription<SlideHidingAnimation>& d) {
    d.Field("animatedTransform", &SlideHidingAnimation::animatedTransform).Required();
    d.Field("visiblePosition", &SlideHidingAnimation::visiblePosition).Required();
    d.Field("hiddenPosition", &SlideHidingAnimation::hiddenPosition).Required();
    d.Action<bool>("Show", [](SlideHidingAnimation& slide, bool instant) { slide.Show(instant); });
    d.Action<bool>("Hide", [](SlideHidingAnimation& slide, bool instant) { slide.Hide(instant); });
}

void SlideHidingAnimation::Show(bool instant) {
    Slide(Showing, Shown, visiblePosition.Get(), true, instant);
}

void SlideHidingAnimation::Hide(bool instant) {
    Slide(Hiding, Hidden, hiddenPosition.Get(), false, instant);
}

void SlideHidingAnimation::Slide(Engine::Event<>& starting, Engine::Event<>& finished,
                                 const Engine::UI::RectTransform* marker, bool visible, bool instant) {
    // Raised before anything changes, so its handlers still read the former IsVisible and the
    // previous slide has not been killed yet.
    starting.Raise();
    Engine::TweenSystem::Of(this).Kill(*this);
    // Set before the check for missing references, so the flag changes even when there is nothing
    // to move.
    isVisible = visible;
    Engine::UI::RectTransform* panel = animatedTransform.Get();
    if (panel == nullptr || marker == nullptr) {
        Engine::LogWarning("SlideHidingAnimation on " + GetSceneObject().Name() +
                               " needs its animated transform and both position markers.",
                           this);
        return;
    }
    // Read once at the start; a marker that moves during the slide does not change where it ends.
    const glm::vec2 end = marker->AnchoredPosition();
    // Reduced motion turns a slide into a jump. Like an instant call, it returns without raising
    // the finished event.
    if (instant || ApplicationSetup::Settings::Sections::MotionSection().ReduceMotion()) {
        panel->SetAnchoredPosition(end);
        return;
    }
    Engine::Ref<Engine::UI::RectTransform> target(panel);
    // The lambdas hold a Ref and test it at each call, so a panel that disappears during the slide
    // is read as zero and no longer written.
    Engine::DoVector2([target] { return target ? target->AnchoredPosition() : glm::vec2(0); },
                      [target](glm::vec2 value) {
                          if (target) {
                              target->SetAnchoredPosition(value);
                          }
                      },
                      end, SlideDuration, this)
        .SetEase(Engine::Ease::InOutElastic)
        .OnComplete([&finished] { finished.Raise(); });
}

} // namespace Larkspur::UI::Presenters::Animations
