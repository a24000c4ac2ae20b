// The settings view as the game ships it: its sliders, dragged and tapped through real pointer
// events, set the player's volumes in the mixer and the preferences, and the next session shows
// them again. The HUD's settings button opens it; Esc and L open and close views.
#include "game/ui/views/UserSettingsView.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentTemplate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/GameContent.h"
#include "game/applicationsetup/DisplaySection.h"
#include "game/applicationsetup/PlayerSettings.h"
#include "game/economy/Formatters.h"
#include "game/economy/PlayerResources.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/UiGameFixture.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/presenters/MoneyPresenter.h"
#include "game/ui/presenters/SettingsButtonPresenter.h"
#include "game/ui/presenters/animations/ButtonClickBounce.h"
#include "game/ui/views/UpgradeLevelView.h"

#include <memory>
#include <string>

namespace Larkspur::UI {
namespace {

using ApplicationSetup::PlayerSettings;

// Runs the shipped settings view against a real mixer and real preferences. A test begins inside a
// started session and can call NextSession to find out what was kept.
class UserSettingsViewTest : public Testing::UiGameFixture {
protected:
    // The members are initialised before this body runs, so StartSettings can already use the
    // mixer although it is declared at the end of the class.
    UserSettingsViewTest() { StartSettings(); }
    // The notation is the process's; the next test starts with the game's suffixes.
    ~UserSettingsViewTest() override { Economy::Formatters::SetNotation(Economy::Notation::Suffixes); }

    // Loads the content on first use and keeps it for the rest of the process, so the tests share
    // one read-only copy. A loading problem is reported in the test that happens to ask first.
    static const GameContent& Shipped() {
        static const std::unique_ptr<GameContent> content = [] {
            auto loaded = std::make_unique<GameContent>();
            const auto problems = loaded->Load(LARKSPUR_CONTENT_DIR);
            EXPECT_TRUE(problems.empty());
            return loaded;
        }();
        return *content;
    }

    // The player settings over a mixer of the game's layout, and the view manager knowing the
    // shipped settings view; run again for every session.
    void StartSettings() {
        // The three groups share the one mixer and differ in the parameter they control.
        auto group = [this](const char* parameter) {
            auto made = std::make_shared<Engine::AudioMixerGroup>();
            made->mixer = mixer;
            made->volumeParameter = parameter;
            return made;
        };
        // The parameters are put back to 0 dB in each session. A volume found in the mixer
        // afterwards must have been restored from the preferences and cannot be left over from the
        // session before.
        mixer->exposedParameters = {{"MasterVolume", 0}, {"SoundEffectsVolume", 0}, {"MusicVolume", 0}};
        auto& settings = World().CreateObject("PlayerSettings").AddComponent<PlayerSettings>();
        auto& audio = settings.AudioSettings();
        audio.masterGroup = group("MasterVolume");
        audio.soundEffectsGroup = group("SoundEffectsVolume");
        audio.musicGroup = group("MusicVolume");
        // Three different defaults, so that a slider wired to the wrong volume would show a wrong
        // number.
        audio.defaultMasterVolume = 1.0f;
        audio.defaultEffectsVolume = 0.8f;
        audio.defaultMusicVolume = 0.5f;
        UiViewManager::GetInstance()->viewPrefabs.push_back(
            Shipped().Database().Find<Engine::Content::ContentTemplate>(
                "templates/ui/user-settings-view.json"));
        Step(); // the settings' first frame restores the volumes
    }
    // Restarts the game as if the player had come back. The canvas pointer is looked up again, and
    // references to views and presenters taken before the call must not be used after it; copy the
    // values needed first.
    void NextSession() {
        game.PauseAndRestart();
        canvasObject = World().FindObject("UI");
        input().SetMobilePlatform(true);
        StartSettings();
    }

    // Can be called again within a session and shows the same view, so references from an earlier
    // call stay good until NextSession.
    Views::UserSettingsView& OpenView() {
        auto* view = UiViewManager::GetInstance()->GetView<Views::UserSettingsView>();
        EXPECT_NE(view, nullptr);
        view->Show(false);
        World().GetSystem<Engine::UI::UiSystem>().UpdateLayout(); // places the panel for Along
        return *view;
    }
    // A canvas point at a fraction of the slider's track (0 its start, 1 its end).
    static glm::vec2 Along(Engine::UI::Slider& slider, float fraction) {
        // The fraction is not clamped. On a track that starts at 200 and is 400 wide, 0.7 gives x
        // = 480. The layout has to be up to date, or the bounds belong to an older position.
        const auto bounds = slider.GetComponent<Engine::UI::RectTransform>()->CanvasBounds();
        return {bounds.min.x + fraction * bounds.Width(), bounds.Center().y};
    }
    // Fails the test if the mixer does not expose the parameter, and then returns 0, which would
    // otherwise pass for full volume.
    float Decibels(const char* name) {
        float value = 0;
        EXPECT_TRUE(World().GetSystem<Engine::AudioSystem>().GetFloat(*mixer, name, value));
        return value;
    }
    // The fallback of -1 lies outside the range of a volume, so a key that was not saved cannot be
    // mistaken for a saved one.
    float Stored(const char* name) {
        return game.Preferences().GetFloat(std::string("LKP_UserPrefs_") + name, -1);
    }
    ApplicationSetup::Settings::Sections::AudioSection& Audio() {
        return PlayerSettings::GetInstance()->AudioSettings();
    }

    // Belongs to the fixture and not to the world, so it outlives a restart and the groups of both
    // sessions refer to the same mixer.
    std::shared_ptr<Engine::AudioMixer> mixer = std::make_shared<Engine::AudioMixer>();
};

TEST_F(UserSettingsViewTest, OpeningShowsTheStoredVolumesWithoutWritingThem) {
    Views::UserSettingsView& view = OpenView();
    EXPECT_FLOAT_EQ(view.musicSlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(view.sfxSlider->Value(), 0.8f);
    EXPECT_FLOAT_EQ(Stored("MusicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(Stored("SoundEffectsVolume"), 0.8f);
}

TEST_F(UserSettingsViewTest, DraggingTheSlidersSetsTheMixerAndThePreferencesAsTheyMove) {
    Views::UserSettingsView& view = OpenView();
    Engine::UI::Slider& music = *view.musicSlider;
    // The drag passes through 0.7 on its way to 0.9. The slider is only required to be above 0.8,
    // and the setting and the preference are then compared with the slider's own value.
    Touch(Along(music, 0.5f), {Along(music, 0.7f), Along(music, 0.9f)});
    EXPECT_GT(music.Value(), 0.8f);
    EXPECT_NEAR(Audio().MusicVolume(), music.Value(), 1e-4f);
    EXPECT_NEAR(Stored("MusicVolume"), music.Value(), 1e-4f);
    EXPECT_FLOAT_EQ(Stored("SoundEffectsVolume"), 0.8f); // the other slider was not touched

    Tap(Along(*view.sfxSlider, 0.0f));
    EXPECT_FLOAT_EQ(view.sfxSlider->Value(), 0.0f);
    // Zero on the slider is stored as 0.0001, because a volume of 0 has no finite decibel value;
    // 20 * log10(0.0001) is -80.
    EXPECT_NEAR(Decibels("SoundEffectsVolume"), -80.0f, 1e-3f);
    EXPECT_NEAR(Stored("SoundEffectsVolume"), 0.0001f, 1e-7f);
}

TEST_F(UserSettingsViewTest, ASliderAtZeroStaysThereThisSessionAndTheNextShowsTheValueReadBack) {
    Views::UserSettingsView& view = OpenView();
    Tap(Along(*view.musicSlider, 0.0f));
    // Hiding and reopening keeps the same view, so the slider still shows the 0 it was dragged to
    // and not the stored 0.0001.
    view.Hide(false);
    Step();
    OpenView();
    EXPECT_FLOAT_EQ(view.musicSlider->Value(), 0.0f); // read once, when the view was made

    Touch(Along(*view.sfxSlider, 0.5f), {Along(*view.sfxSlider, 0.3f)});
    // Copied before the restart, because the slider does not survive it.
    const float effects = view.sfxSlider->Value();

    NextSession();
    Views::UserSettingsView& next = OpenView();
    // The new view reads the stored volume, so the slider now shows 0.0001. The mixer was reset to
    // 0 dB in between, so its -80 comes from the preferences.
    EXPECT_NEAR(next.musicSlider->Value(), 0.0001f, 1e-7f);
    EXPECT_NEAR(next.sfxSlider->Value(), effects, 1e-4f);
    EXPECT_NEAR(Decibels("MusicVolume"), -80.0f, 1e-3f);
}

TEST_F(UserSettingsViewTest, TheSettingsButtonOpensTheViewAndItsCloseButtonHidesIt) {
    auto& button = MakeButton("Settings", {980, 1700}, {112, 112});
    auto& presenter = button.GetSceneObject().AddComponent<Presenters::SettingsButtonPresenter>();
    presenter.button = Engine::Ref<Engine::UI::Button>(&button);
    Step();
    Tap({980, 1700});
    auto* view = UiViewManager::GetInstance()->GetView<Views::UserSettingsView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetSceneObject().ActiveSelf());

    Engine::SceneObject* close = World().FindObject("UI/Views/UserSettingsView/Panel/Close");
    ASSERT_NE(close, nullptr);
    // The view has just been opened, so the layout is brought up to date before the bounds of the
    // close button are read. The tap point comes from those bounds and follows the shipped
    // template.
    World().GetSystem<Engine::UI::UiSystem>().UpdateLayout();
    Tap(close->GetComponent<Engine::UI::RectTransform>()->CanvasBounds().Center());
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
}

TEST_F(UserSettingsViewTest, EscHidesTheViewShownLastAndLShowsTheLevelView) {
    World().CreateObject("Shortcuts").AddComponent<KeyboardShortcuts>();
    auto key = [this](Engine::Key pressed) {
        input().PostKeyDown(pressed);
        Step();
    };
    key(Engine::Key::Escape); // no view open: nothing happens
    key(Engine::Key::L);
    auto* level = UiViewManager::GetInstance()->GetView<Views::UpgradeLevelView>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->GetSceneObject().ActiveSelf());
    // Opened after the level view, which makes it the one that the next Escape hides. The level
    // view has to wait for a second press.
    Views::UserSettingsView& settings = OpenView();

    key(Engine::Key::Escape);
    EXPECT_FALSE(settings.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(level->GetSceneObject().ActiveSelf());
    Step(); // a key acts once, in the frame after its press
    EXPECT_TRUE(level->GetSceneObject().ActiveSelf());
    key(Engine::Key::Escape);
    EXPECT_FALSE(level->GetSceneObject().ActiveSelf());
}

TEST_F(UserSettingsViewTest, ReduceMotionIsKeptAndStopsButtonBounces) {
    auto& button = MakeButton("Bouncy", {540, 200}, {200, 200});
    button.GetSceneObject().AddComponent<Presenters::Animations::ButtonClickBounce>();
    Step();
    // Posts the touch by hand and stops three frames after the release, in the middle of the
    // bounce, where the scale still differs from 1.
    auto scaleAfterTap = [&] {
        input().PostTouchDown(0, {540, 200});
        Step();
        input().PostTouchUp(0, {540, 200});
        Step(3); // the punch is under way
        return button.GetTransform().LocalScale().x;
    };
    EXPECT_NE(scaleAfterTap(), 1.0f);
    // Lets the first bounce run out, so that the second measurement cannot pick up what is left of
    // it.
    Step(120);

    Views::UserSettingsView& view = OpenView();
    ASSERT_TRUE(view.reduceMotionToggle);
    EXPECT_FALSE(view.reduceMotionToggle->IsOn());
    Tap(view.reduceMotionToggle->GetComponent<Engine::UI::RectTransform>()->CanvasBounds().Center());
    EXPECT_TRUE(view.reduceMotionToggle->IsOn());
    EXPECT_EQ(game.Preferences().GetInt("LKP_UserPrefs_ReduceMotion", -1), 1);
    view.Hide(false);
    Step();
    // With motion reduced the scale must stay at 1 at the very moment when it was off before.
    EXPECT_FLOAT_EQ(scaleAfterTap(), 1.0f);

    NextSession();
    EXPECT_TRUE(OpenView().reduceMotionToggle->IsOn());
}

TEST_F(UserSettingsViewTest, TheNotationButtonRewritesTheMoneyLabelAndIsKept) {
    Engine::UI::Text& money = MakeLabel("Money");
    auto& presenter = money.GetSceneObject().AddComponent<Presenters::MoneyPresenter>();
    presenter.moneyText = Engine::Ref<Engine::UI::Text>(&money);
    Step();
    Economy::PlayerResources::GetInstance()->EarnMoney(123456);
    Step();
    EXPECT_EQ(money.GetText(), Economy::PlayerResources::GetInstance()->FormatMoney(123456));
    // Kept to recognise the suffix notation when the cycle comes back to it.
    const std::string suffixed = money.GetText();

    Views::UserSettingsView& view = OpenView();
    ASSERT_TRUE(view.notationButton && view.notationLabel);
    const auto button =
        view.notationButton->GetComponent<Engine::UI::RectTransform>()->CanvasBounds().Center();
    struct Case {
        const char* label;
        const char* number;
    };
    // The three labels write the same 15000 in the notation just chosen. For the money, 123456
    // gives 1.23e5 and then 123.46e3. The last case has no number of its own and must bring back
    // the exact text from the start.
    for (const Case c : {Case{"1.5e4", "1.23e5"}, Case{"15e3", "123.46e3"}, Case{"15K", nullptr}}) {
        SCOPED_TRACE(c.label);
        Tap(button);
        EXPECT_EQ(view.notationLabel->GetText(), c.label);
        if (c.number) {
            EXPECT_NE(money.GetText().find(c.number), std::string::npos) << money.GetText();
        } else {
            EXPECT_EQ(money.GetText(), suffixed);
        }
    }
    Tap(button); // scientific again, for the next session
    EXPECT_EQ(game.Preferences().GetInt("LKP_UserPrefs_Notation", -1), 1);

    // The notation belongs to the process and would survive the restart by itself. Setting it back
    // first means the scientific notation found afterwards was read from the preferences.
    Economy::Formatters::SetNotation(Economy::Notation::Suffixes);
    NextSession();
    EXPECT_EQ(Economy::Formatters::CurrentNotation(), Economy::Notation::Scientific);
    EXPECT_EQ(OpenView().notationLabel->GetText(), "1.5e4");
}

TEST_F(UserSettingsViewTest, TheInterfaceSizeScalesTheScreenCanvasAndIsKept) {
    auto* canvas = canvasObject->GetComponent<Engine::UI::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Taken before the size changes, as the canvas already has a scale factor of its own. The
    // player's size multiplies that factor: the right end of the slider is 1.25, so the result is
    // 1.25 times the old one.
    const float before = canvas->ScaleFactor();
    Views::UserSettingsView& view = OpenView();
    ASSERT_TRUE(view.uiScaleSlider);
    EXPECT_FLOAT_EQ(view.uiScaleSlider->Value(), 1.0f);
    Tap(Along(*view.uiScaleSlider, 1.0f));
    EXPECT_FLOAT_EQ(view.uiScaleSlider->Value(), 1.25f);
    World().GetSystem<Engine::UI::UiSystem>().UpdateLayout();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), before * 1.25f);

    NextSession();
    EXPECT_FLOAT_EQ(game.Preferences().GetFloat("LKP_UserPrefs_UiScale", -1), 1.25f);
    // A new canvas and a new DisplaySection know nothing of the earlier tap, so the scale of 1.25
    // can only come from the stored preference.
    auto& next = World().CreateObject("Screen").AddComponent<Engine::UI::Canvas>();
    ApplicationSetup::Settings::Sections::DisplaySection().Apply(World());
    EXPECT_FLOAT_EQ(next.userScale, 1.25f);
}

} // namespace
} // namespace Larkspur::UI
