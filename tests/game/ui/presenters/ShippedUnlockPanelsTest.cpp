// The unlock panels and buy buttons of the shipped market, headless: the real scene, taps made with
// the mouse through the input system on the world canvases, seen through the main camera.
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/market/MarketSection.h"
#include "game/market/SectionObject.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/support/GameWorld.h"
#include "game/ui/presenters/BuySectionObjectPresenter.h"
#include "game/ui/presenters/UnlockHudPresenters.h"

#include <gtest/gtest.h>

namespace {

using Larkspur::Economy::PlayerLevel;
using Larkspur::Economy::PlayerResources;
using namespace Larkspur::UI::Presenters;

// One frame at 60 per second, so the three frames of a click take 3 * 1/60 = 0.05 seconds of game
// time.
constexpr float Frame = 1.0f / 60;

class ShippedUnlockPanelsTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so the game is built again each time; two
    // frames then run before a test searches the scene.
    ShippedUnlockPanelsTest() {
        game.BuildGame(LARKSPUR_CONTENT_DIR);
        game.Step(Frame, 2);
    }
    Engine::World& World() { return game.World(); }

    // Where the centre of an element of a world canvas is on the screen.
    glm::vec2 ScreenPoint(Engine::SceneObject& element) {
        auto& ui = World().GetSystem<Engine::UI::UiSystem>();
        // The bounds read below come from the layout, so it is brought up to date first; otherwise
        // a panel that has just changed could be measured at its old place.
        ui.UpdateLayout();
        auto* canvas = element.GetComponentInParent<Engine::UI::Canvas>();
        const glm::vec2 center = element.GetComponent<Engine::UI::RectTransform>()->CanvasBounds().Center();
        // Canvas units run from the root's bottom-left corner; the canvas object stands at its pivot.
        const auto& root = *canvas->GetSceneObject().GetComponent<Engine::UI::RectTransform>();
        // Shifts the origin from the root's corner to its pivot: with a 200 x 100 root and a pivot
        // of (0.5, 0.5), a centre at (150, 50) becomes (50, 0).
        const glm::vec2 local = center - root.pivot * root.sizeDelta;
        const glm::vec3 world =
            glm::vec3(canvas->GetTransform().LocalToWorldMatrix() * glm::vec4(local, 0, 1));
        const auto* camera = World().FindObject("Camera")->GetComponent<Engine::UI::UiCamera>();
        glm::vec2 screen{0};
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // function has to return a point.
        EXPECT_TRUE(camera->WorldToScreenPoint(world, ui.ScreenSize(), screen));
        return screen;
    }
    // Move, press and release get a frame apiece, so the pointer is over the element before the
    // button goes down, and the last frame handles the release before the caller checks the
    // outcome.
    void Click(const glm::vec2& at) {
        auto& input = World().GetSystem<Engine::InputSystem>();
        input.PostMouseMove(at);
        game.Step(Frame);
        input.PostMouseButton(0, true);
        game.Step(Frame);
        input.PostMouseButton(0, false);
        game.Step(Frame);
    }
    // Climbs one level at a time and cannot lower the level: a target already reached causes no
    // level-up but still runs a frame.
    void RaiseLevelTo(int level) {
        while (PlayerLevel::GetInstance()->Level().Value() < level) {
            PlayerLevel::GetInstance()->LevelUp();
        }
        game.Step(Frame);
    }

    Larkspur::Testing::GameWorld game;
};

TEST_F(ShippedUnlockPanelsTest, ALockedDeskOfTheFirstSectionUnlocksByAClickOnItsPanelAtItsLevel) {
    UnlockCashDeskHudPresenter* panel = nullptr;
    for (auto* candidate : World().FindObjectsOfType<UnlockCashDeskHudPresenter>()) {
        auto* desk = candidate->GetComponentInParent<Larkspur::Market::CashDesks::CashDesk>(true);
        // A required level of 3 or more keeps the first target below, required - 2, at 1 or
        // higher. The section is tested for null before its state is read.
        if (desk->GetUnlockSettings().RequiredLevel() >= 3 &&
            desk->GetComponentInParent<Larkspur::Market::MarketSection>() &&
            desk->GetComponentInParent<Larkspur::Market::MarketSection>()->Unlocked().Value()) {
            panel = candidate;
            break;
        }
    }
    ASSERT_NE(panel, nullptr);
    auto* desk = static_cast<Larkspur::Market::CashDesks::CashDesk*>(panel->GetUnlockableObject());
    const int required = desk->GetUnlockSettings().RequiredLevel();
    EXPECT_EQ(panel->requiredLevelText->GetText(), std::to_string(required));
    Engine::SceneObject& unlock = panel->normalUnlockButton->GetSceneObject();

    PlayerResources::GetInstance()->EarnMoney(1000);
    RaiseLevelTo(required - 2);
    // Taken after the first raise and compared at the very end, so neither the climb to the
    // required level nor the unlock itself may change the balance.
    const double money = PlayerResources::GetInstance()->Money().Value();
    Click(ScreenPoint(unlock));
    EXPECT_FALSE(desk->Unlocked().Value());

    RaiseLevelTo(required);
    Click(ScreenPoint(unlock));
    EXPECT_TRUE(desk->Unlocked().Value());
    EXPECT_FALSE(panel->GetSceneObject().ActiveSelf());
    EXPECT_DOUBLE_EQ(PlayerResources::GetInstance()->Money().Value(), money);
}

TEST_F(ShippedUnlockPanelsTest, ASectionObjectIsBoughtOnceByAClickOnItsButton) {
    BuySectionObjectPresenter* buy = nullptr;
    for (auto* candidate : World().FindObjectsOfType<BuySectionObjectPresenter>()) {
        if (candidate->SectionObject() != nullptr &&
            candidate->SectionObject()->Section()->Unlocked().Value()) {
            buy = candidate;
            break;
        }
    }
    ASSERT_NE(buy, nullptr);
    Larkspur::Market::SectionObject& object = *buy->SectionObject();
    // Reading the balance after earning keeps the starting money out of the comparison: at a cost
    // of 100 the click must take exactly 100, so a double charge would show.
    PlayerResources::GetInstance()->EarnMoney(object.UnlockCost() + 5);
    const double money = PlayerResources::GetInstance()->Money().Value();
    Click(ScreenPoint(buy->button->GetSceneObject()));
    EXPECT_TRUE(object.Unlocked().Value());
    EXPECT_DOUBLE_EQ(PlayerResources::GetInstance()->Money().Value(), money - object.UnlockCost());
    EXPECT_FALSE(buy->GetSceneObject().ActiveInHierarchy());
}

} // namespace
