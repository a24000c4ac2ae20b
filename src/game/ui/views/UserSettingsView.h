// UserSettingsView: the music and sound-effects volumes on two sliders. The view keeps no settings
// of its own: when it is created it reads both volumes from the player settings' audio section,
// then writes each slider's new value back on every change while the player drags, and the section
// applies it to the mixer and stores it at once. The reduce-motion toggle works the same way on
// the motion preference, and the notation button cycles the number notation and rewrites the
// money labels. A close button bound to Hide closes it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UiView.h"

namespace Larkspur::ApplicationSetup::Settings::Sections {
class AudioSection;
}

namespace Larkspur::UI::Views {

class UserSettingsView : public UiView {
public:
    static void Describe(Engine::Content::TypeDescription<UserSettingsView>& d);

    Engine::Ref<Engine::UI::Slider> musicSlider;
    Engine::Ref<Engine::UI::Slider> sfxSlider;
    // The reduce-motion switch; may be unset.
    Engine::Ref<Engine::UI::Toggle> reduceMotionToggle;
    // The interface size, applied at once as it moves; may be unset.
    Engine::Ref<Engine::UI::Slider> uiScaleSlider;
    // A click moves on to the next notation (suffixes, scientific, engineering); may be unset.
    Engine::Ref<Engine::UI::Button> notationButton;
    Engine::Ref<Engine::UI::Text> notationLabel;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowNotation();

    ApplicationSetup::Settings::Sections::AudioSection* audioSettings = nullptr;
    Engine::CompositeSubscription sliderObservers;
};

} // namespace Larkspur::UI::Views
