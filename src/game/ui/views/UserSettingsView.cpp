#include "game/ui/views/UserSettingsView.h"

#include "game/applicationsetup/MotionSection.h"
#include "game/applicationsetup/PlayerSettings.h"

namespace Larkspur::UI::Views {

void UserSettingsView::Describe(Engine::Content::TypeDescription<UserSettingsView>& d) {
    UiView::Describe(d);
    d.Field("musicSlider", &UserSettingsView::musicSlider).Required();
    d.Field("sfxSlider", &UserSettingsView::sfxSlider).Required();
    d.Field("reduceMotionToggle", &UserSettingsView::reduceMotionToggle);
}

void UserSettingsView::Awake() {
    if (Engine::UI::Toggle* toggle = reduceMotionToggle.Get()) {
        toggle->SetIsOn(ApplicationSetup::Settings::Sections::MotionSection().ReduceMotion(), false);
        sliderObservers += toggle->ValueChanged.Subscribe([](const bool& reduce) {
            ApplicationSetup::Settings::Sections::MotionSection().SetReduceMotion(reduce);
        });
    }
    ApplicationSetup::PlayerSettings* settings = ApplicationSetup::PlayerSettings::GetInstance();
    if (settings == nullptr) {
        return;
    }
    audioSettings = &settings->AudioSettings();
    Engine::UI::Slider* music = musicSlider.Get();
    Engine::UI::Slider* effects = sfxSlider.Get();
    // The sliders take the stored values before any listener is attached, so nothing is written back.
    if (music) {
        music->SetValue(audioSettings->MusicVolume(), false);
        sliderObservers += music->ValueChanged.Subscribe(
            [this](const float& value) { audioSettings->SetMusicVolume(value); });
    }
    if (effects) {
        effects->SetValue(audioSettings->SoundEffectsVolume(), false);
        sliderObservers += effects->ValueChanged.Subscribe(
            [this](const float& value) { audioSettings->SetSoundEffectsVolume(value); });
    }
}

void UserSettingsView::OnDestroy() {
    sliderObservers.Dispose();
}

} // namespace Larkspur::UI::Views
