// The HUD of the shipped market, headless: the real scene and HUD template, pointers driven through
// the input system and the event system, frames of a fixed length.
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/RailCameraController.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/economy/Statistics.h"
#include "game/input/InputProcessor.h"
#include "game/market/MarketSection.h"
#include "game/support/GameWorld.h"
#include "game/ui/presenters/CurrentMarketSectionPresenter.h"
#include "game/ui/presenters/LevelUpButtonPresenter.h"
#include "game/ui/presenters/StatisticsPresenter.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Larkspur::Economy::PlayerLevel;
using Larkspur::Economy::PlayerResources;
using namespace Larkspur::UI::Presenters;

constexpr float Frame = 1.0f / 60;

class HudTest : public ::testing::Test {
protected:
    // The mode has to reach the game before BuildGame runs. Two frames are stepped afterwards, so
    // the test bodies meet a scene that has already started.
    explicit HudTest(bool authoringMode = false) : game(authoringMode) {
        game.BuildGame(LARKSPUR_CONTENT_DIR);
        game.Step(Frame, 2);
    }

    Engine::World& World() { return game.World(); }
    Engine::SceneObject& Object(const std::string& path) {
        Engine::SceneObject* object = World().FindObject(path);
        // A wrong path ends the test with its name in the message, which lets callers use the
        // returned reference without a check.
        if (!object) {
            throw std::runtime_error("no object " + path);
        }
        return *object;
    }
    // The path must lead to an object that carries a Text component.
    Engine::UI::Text& Label(const std::string& path) {
        return *Object(path).GetComponent<Engine::UI::Text>();
    }
    // The centre of an element in screen pixels (the headless screen is the reference screen).
    glm::vec2 Center(const std::string& path) {
        World().GetSystem<Engine::UI::UiSystem>().UpdateLayout(); // a headless game lays out on demand
        // Bounds are in canvas units, so they are multiplied by the scale factor of the topmost
        // canvas to give the pixels that the input system expects.
        return Object(path).GetComponent<Engine::UI::RectTransform>()->CanvasBounds().Center() *
               World().GetSystem<Engine::UI::UiSystem>().CanvasesTopmostFirst().front()->ScaleFactor();
    }
    // Move, press and release get a frame each, so the pointer is over its target before the
    // button goes down, and press and release are not handled in the same frame.
    void Click(const glm::vec2& at) {
        auto& input = World().GetSystem<Engine::InputSystem>();
        input.PostMouseMove(at);
        game.Step(Frame);
        input.PostMouseButton(0, true);
        game.Step(Frame);
        input.PostMouseButton(0, false);
        game.Step(Frame);
    }
    float ScaleX(const std::string& path) { return Object(path).GetTransform().LocalScale().x; }
    // Points the camera at a section of the market (the rail would bring it back; it is switched off).
    void LookAt(float x) {
        Engine::SceneObject& camera = Object("Camera");
        camera.GetComponent<Larkspur::CameraControl::RailCameraController>()->SetEnabled(false);
        glm::vec3 position = camera.GetTransform().Position();
        // Height and depth keep their values; only the place along the market changes.
        position.x = x;
        camera.GetTransform().SetPosition(position);
        game.Step(Frame, 2);
    }

    Larkspur::Testing::GameWorld game;
};

TEST_F(HudTest, LabelsAreFilledAtStartWithoutAnyChange) {
    auto* resources = PlayerResources::GetInstance();
    EXPECT_EQ(Label("HUD/Money/Amount").GetText(), resources->FormattedMoney());
    EXPECT_EQ(Label("HUD/Level/Value").GetText(), "1");
    EXPECT_EQ(Label("HUD/Section/Name").GetText(), "Greengrocer");
    auto* level = PlayerLevel::GetInstance();
    // The bar shows the share of the next level's price already earned. It is below the price
    // here, which is why the button cannot be pressed yet.
    EXPECT_FLOAT_EQ(Object("HUD/Level/Progress").GetComponent<Engine::UI::Slider>()->Value(),
                    static_cast<float>(level->EarnedMoney().Value() / level->NextLevelMoney().Value()));
    EXPECT_FALSE(Object("HUD/Level").GetComponent<Engine::UI::Button>()->Interactable());
}

TEST_F(HudTest, MoneyLabelReadsExactlyWhatTheFormatterGives) {
    auto* resources = PlayerResources::GetInstance();
    for (const double balance : {0.0, 7.0, 999.0, 12'500.0, 12'512.0, 1'250'000.0, 3.4e12, 9.9e20}) {
        SCOPED_TRACE(balance);
        // The label has to follow within SetValue itself, as no frame is stepped before it is
        // read.
        resources->Money().SetValue(balance);
        EXPECT_EQ(Label("HUD/Money/Amount").GetText(), resources->FormatMoney(balance));
    }
    resources->Money().SetValue(12'500);
    // A literal, because the loop above compares the label with the formatter and would not notice
    // a change in the format itself.
    EXPECT_EQ(Label("HUD/Money/Amount").GetText(), "<color=green>$</color>12.5K");
}

TEST_F(HudTest, EveryEarningPunchesTheMoneyLabelAboutItsAuthoredScale) {
    auto* resources = PlayerResources::GetInstance();
    const std::string before = Label("HUD/Money/Amount").GetText();
    resources->EarnMoney(0); // changes no text, still punches
    EXPECT_EQ(Label("HUD/Money/Amount").GetText(), before);
    // A few frames in, the punch is under way and the scale is off 1.
    game.Step(Frame, 3);
    EXPECT_NE(ScaleX("HUD/Money/Amount"), 1.0f);
    // A second earning mid-punch completes the first: the label never drifts.
    resources->EarnMoney(5);
    game.Step(Frame, 2);
    resources->EarnMoney(5);
    // Lets the last punch run out. If it had taken the scale it found in mid-punch as its base,
    // the label would settle away from 1.
    game.Step(Frame, 30);
    EXPECT_FLOAT_EQ(ScaleX("HUD/Money/Amount"), 1.0f);
}

TEST_F(HudTest, LevelUpButtonPulsesWhileALevelCanBeTakenAndAClickOpensTheLevelView) {
    auto* level = PlayerLevel::GetInstance();
    auto* presenter = Object("HUD/Level").GetComponent<LevelUpButtonPresenter>();
    auto* button = Object("HUD/Level").GetComponent<Engine::UI::Button>();
    // Measured before the pulse starts to change the button's scale, and used for both clicks.
    const glm::vec2 at = Center("HUD/Level");

    Click(at); // not yet possible: nothing happens
    EXPECT_EQ(level->Level().Value(), 1);
    EXPECT_EQ(button->ClickCount(), 0);
    EXPECT_FALSE(presenter->Animating());

    // Earning exactly the price is enough, and the button, the pulse and the bar react before the
    // next frame.
    PlayerResources::GetInstance()->EarnMoney(level->NextLevelMoney().Value());
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(presenter->Animating());
    EXPECT_FLOAT_EQ(Object("HUD/Level/Progress").GetComponent<Engine::UI::Slider>()->Value(), 1.0f);
    game.Step(Frame, 10);
    EXPECT_GT(ScaleX("HUD/Level"), 1.0f);

    Click(at); // opens the level view, which takes the level
    EXPECT_EQ(button->ClickCount(), 1);
    // Opening the view takes no level yet; that happens with the reward button inside it.
    EXPECT_EQ(level->Level().Value(), 1);
    ASSERT_TRUE(Object("HUD/Views/UpgradeLevelView").ActiveInHierarchy());
    // The reward button's centre is measured after the slide, since a position read earlier would
    // miss the button once the panel had moved on.
    game.Step(Frame, 60); // the panel slides in
    Click(Center("HUD/Views/UpgradeLevelView/Panel/TakeNormalReward"));
    EXPECT_EQ(level->Level().Value(), 2);
    EXPECT_EQ(Label("HUD/Level/Value").GetText(), "2");
    // The reward went through EarnMoney before the level-up, so it does not count towards level 3.
    EXPECT_EQ(level->EarnedMoney().Value(), 0.0);
    // With the level taken, the earned money starts again from zero, so the button locks. The
    // pulse must end with its tween removed and the scale back at exactly 1, not frozen in
    // mid-pulse.
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(presenter->Animating());
    EXPECT_FLOAT_EQ(ScaleX("HUD/Level"), 1.0f);
    EXPECT_FALSE(World().GetSystem<Engine::TweenSystem>().IsTweening(Object("HUD/Level")));
}

TEST_F(HudTest, SectionLabelFollowsTheViewPunchesOnChangeAndNotOnUnlock) {
    auto* presenter = Object("HUD/Section").GetComponent<CurrentMarketSectionPresenter>();
    auto& tweens = World().GetSystem<Engine::TweenSystem>();
    EXPECT_FALSE(tweens.IsTweening(*presenter)); // the first section: no punch

    LookAt(30); // the bakery, locked
    EXPECT_EQ(Label("HUD/Section/Name").GetText(), "Locked");
    EXPECT_TRUE(tweens.IsTweening(*presenter));
    // Lets the punch finish, so that a tween found after the unlock could only come from the
    // unlock.
    game.Step(Frame, 30);
    EXPECT_FLOAT_EQ(ScaleX("HUD/Section"), 1.0f);

    auto* bakery = Object("Market/bakery/Bakery").GetComponent<Larkspur::Market::MarketSection>();
    // The text changes from "Locked" to the section's name at once, but the section in view is
    // still the same one, so there is no punch.
    bakery->Unlock();
    EXPECT_EQ(Label("HUD/Section/Name").GetText(), "Bakery");
    EXPECT_FALSE(tweens.IsTweening(*presenter));

    LookAt(10);
    EXPECT_EQ(Label("HUD/Section/Name").GetText(), "Greengrocer");
    EXPECT_TRUE(tweens.IsTweening(*presenter));
}

TEST_F(HudTest, AnIdleFrameRebuildsNoTextMesh) {
    auto& ui = World().GetSystem<Engine::UI::UiSystem>();
    // Turned on so that text meshes are built at all; the counts must be above zero before their
    // standing still means anything.
    ui.SetBuildsDrawData(true);
    World().GetTime().SetTimeScale(0); // nothing earns, nothing moves
    // The first frames may build meshes, so the counts taken after them are the baseline for the
    // idle frames.
    game.Step(Frame, 3);
    const char* labels[] = {"HUD/Money/Amount", "HUD/Level/Value", "HUD/Section/Name"};
    std::uint32_t builds[3];
    for (int i = 0; i < 3; ++i) {
        builds[i] = Label(labels[i]).MeshBuildCount();
        EXPECT_GT(builds[i], 0u) << labels[i];
    }
    game.Step(Frame, 20);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Label(labels[i]).MeshBuildCount(), builds[i]) << labels[i];
    }
    // The budget covers the HUD and its panels; world-space indicators over the market draw apart.
    std::size_t screenCommands = 0;
    for (const Engine::UI::UiDrawList& list : ui.DrawLists()) {
        // World-space lists add nothing to the sum, so indicators in the market cannot use up the
        // budget of 30 commands.
        screenCommands += list.worldSpace ? 0 : list.commands.size();
    }
    EXPECT_LE(screenCommands, 30u);
    // A change rebuilds just the label that changed.
    PlayerResources::GetInstance()->Money().SetValue(123'456);
    game.Step(Frame);
    // One build for one change, while the level label keeps its old count.
    EXPECT_EQ(Label("HUD/Money/Amount").MeshBuildCount(), builds[0] + 1);
    EXPECT_EQ(Label("HUD/Level/Value").MeshBuildCount(), builds[1]);
}

TEST_F(HudTest, PressesOnTheHudAreOverTheInterfaceAndOnTheMarketAreNot) {
    auto* touch = Larkspur::InputProcessing::InputProcessor::GetInstance()->TouchInput();
    auto& input = World().GetSystem<Engine::InputSystem>();
    for (const char* path : {"HUD/Money", "HUD/Level", "HUD/Section"}) {
        // Moving the pointer is enough: IsOverUi is asked about pointer 0 without a button being
        // pressed.
        input.PostMouseMove(Center(path));
        game.Step(Frame);
        EXPECT_TRUE(touch->IsOverUi(0)) << path;
    }
    // A point with no HUD element under it, so the answer has to change back to false.
    input.PostMouseMove({540, 900});
    game.Step(Frame);
    EXPECT_FALSE(touch->IsOverUi(0));
}

TEST_F(HudTest, DeveloperPanelIsLeftOutOfAPlayersGame) {
    EXPECT_FALSE(Object("HUD/Developer").ActiveInHierarchy());
}

// The same HUD built in authoring mode, in which the developer panel is active.
class DeveloperHudTest : public HudTest {
protected:
    DeveloperHudTest() : HudTest(true) {}
};

TEST_F(DeveloperHudTest, StatisticsShowThePlayTimesEveryFrame) {
    ASSERT_TRUE(Object("HUD/Developer").ActiveInHierarchy());
    // 125 frames of half a second are 62.5 s. With the two short frames of the setup that is still
    // below 63, so the label reads 1 minute and 2 seconds, cut off rather than rounded.
    game.Step(0.5f, 125);
    auto* statistics = Larkspur::Economy::Statistics::GetInstance();
    // Both expected texts are written into this one buffer, so the first comparison has to be done
    // before the second call.
    char expected[40];
    EXPECT_EQ(Label("HUD/Developer/Session/Value").GetText(),
              FormatTimeSpan(statistics->SessionTime(), expected));
    EXPECT_EQ(Label("HUD/Developer/Session/Value").GetText(), "0.00:01:02");
    EXPECT_EQ(Label("HUD/Developer/Total/Value").GetText(),
              FormatTimeSpan(statistics->TotalTime(), expected));
}

TEST_F(DeveloperHudTest, TheSliderSetsTheTimeScaleAndFollowsIt) {
    auto& time = World().GetTime();
    auto* slider = Object("HUD/Developer/Time scale/Slider").GetComponent<Engine::UI::Slider>();
    // A press at the middle of the slider's track: half of 0..10.
    Click(Center("HUD/Developer/Time scale/Slider"));
    EXPECT_NEAR(time.TimeScale(), 5.0f, 0.05f);
    EXPECT_EQ(Label("HUD/Developer/Time scale/Value").GetText(), "5.0");

    // The click may land slightly off 5, so the small moves below are measured from the scale it
    // really set.
    const float scale = time.TimeScale();
    slider->SetValue(scale + 0.008f); // too small a move to count
    EXPECT_EQ(time.TimeScale(), scale);
    // This is 0.013 away from the slider's previous value but just 0.005 from the time scale, and
    // it is still ignored.
    slider->SetValue(scale - 0.005f);
    EXPECT_EQ(time.TimeScale(), scale);
    slider->SetValue(2.5f);
    EXPECT_EQ(time.TimeScale(), 2.5f);

    // The opposite direction: a scale set elsewhere reaches the slider and its label with the next
    // frame.
    time.SetTimeScale(4);
    game.Step(Frame);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    EXPECT_EQ(Label("HUD/Developer/Time scale/Value").GetText(), "4.0");
}

// Seconds are cut off, not rounded (59.99 gives 59), negative times read as zero, and the days
// have no fixed width. For example, 90061 = 86400 + 3600 + 60 + 1 carries into each field once.
TEST(TimeSpanFormatTest, DaysThenTwoDigitHoursMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0.00:00:00"},    {59, "0.00:00:59"},    {59.99, "0.00:00:59"},
        {3723, "0.01:02:03"}, {90061, "1.01:01:01"}, {86400.0 * 400 + 7, "400.00:00:07"},
        {-5, "0.00:00:00"},
    };
    for (const auto& c : cases) {
        char buffer[40];
        EXPECT_EQ(FormatTimeSpan(c.seconds, buffer), c.text) << c.seconds;
    }
}

} // namespace
