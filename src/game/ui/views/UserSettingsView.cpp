/*
 * Connects the settings widgets to the stored settings. Awake gives each control it finds its
 * stored value and then subscribes to it, so later changes by the player go straight to the
 * settings. Display, motion and notation are reached through section objects created for each use,
 * the audio volumes through a pointer kept in audioSettings. The subscriptions, those of the
 * button and the toggle included, share sliderObservers.
 */
#include "game/ui/views/UserSettingsView.h"

#include "game/applicationsetup/DisplaySection.h"
#include "game/applicationsetup/MotionSection.h"
#include "game/applicationsetup/NotationSection.h"
#include "game/applicationsetup/PlayerSettings.h"
#include "game/ui/presenters/MoneyPresenter.h"

namespace Larkspur::UI::Views {

void UserSettingsView::Describe(Engine::Content::TypeDescription<UserSettingsView>& d) {
    UiView::Describe(d);
    d.Field("musicSlider", &UserSettingsView::musicSlider).Required();
    d.Field("sfxSlider", &UserSettingsView::sfxSlider).Required();
    d.Field("reduceMotionToggle", &UserSettingsView::reduceMotionToggle);
    d.Field("notationButton", &UserSettingsView::notationButton);
    d.Field("uiScaleSlider", &UserSettingsView::uiScaleSlider);
    d.Field("notationLabel", &UserSettingsView::notationLabel);
}

void UserSettingsView::Awake() {
    if (Engine::UI::Slider* scale = uiScaleSlider.Get()) {
        using ApplicationSetup::Settings::Sections::DisplaySection;
        scale->SetValue(DisplaySection().UiScale(), false);
        sliderObservers += scale->ValueChanged.Subscribe(
            [this](const float& value) { DisplaySection().SetUiScale(GetWorld(), value); });
    }
    if (Engine::UI::Button* button = notationButton.Get()) {
        // Shows the stored notation before the first click.
        ShowNotation();
        sliderObservers += button->Clicked.Subscribe([this] {
            using Economy::Notation;
            ApplicationSetup::Settings::Sections::NotationSection section;
            // Clicks go round in a circle: suffixes, scientific, engineering, then suffixes again.
            // The label follows with 15K, 1.5e4, 15e3 and 15K.
            const Notation next = section.Notation() == Notation::Suffixes     ? Notation::Scientific
                                  : section.Notation() == Notation::Scientific ? Notation::Engineering
                                                                               : Notation::Suffixes;
            section.SetNotation(next);
            ShowNotation();
            // Amounts already on screen were written in the old notation, so each money presenter
            // found is refreshed by hand. This has to come after SetNotation, or they would be
            // written in the old one again.
            for (Presenters::MoneyPresenter* money :
                 GetWorld().FindObjectsOfType<Presenters::MoneyPresenter>()) {
                money->Refresh();
            }
        });
    }
    if (Engine::UI::Toggle* toggle = reduceMotionToggle.Get()) {
        toggle->SetIsOn(ApplicationSetup::Settings::Sections::MotionSection().ReduceMotion(), false);
        sliderObservers += toggle->ValueChanged.Subscribe([](const bool& reduce) {
            ApplicationSetup::Settings::Sections::MotionSection().SetReduceMotion(reduce);
        });
    }
    ApplicationSetup::PlayerSettings* settings = ApplicationSetup::PlayerSettings::GetInstance();
    // Only the volume sliders need the player settings. The controls above are already connected,
    // so they work without them.
    if (settings == nullptr) {
        return;
    }
    // Set before the volume listeners are attached, as they use it without a check.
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

void UserSettingsView::ShowNotation() {
    if (Engine::UI::Text* label = notationLabel.Get()) {
        // The samples all write 15000, so they differ in notation only. Engineering keeps the
        // exponent a multiple of three, hence 15e3 where scientific has 1.5e4.
        switch (ApplicationSetup::Settings::Sections::NotationSection().Notation()) {
        case Economy::Notation::Suffixes:
            label->SetText("15K");
            break;
        case Economy::Notation::Scientific:
            label->SetText("1.5e4");
            break;
        case Economy::Notation::Engineering:
            label->SetText("15e3");
            break;
        }
    }
}

void UserSettingsView::OnDestroy() {
    // Most of the handlers capture this view, so they must not stay subscribed once it is
    // destroyed.
    sliderObservers.Dispose();
}

} // namespace Larkspur::UI::Views
