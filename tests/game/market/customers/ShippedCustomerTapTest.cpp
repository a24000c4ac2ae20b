// Taps on the customers of the shipped market, headless: the real scene, touches posted to the
// input system and routed by the event system, through the camera's physics ray caster, to the
// customer's collider. Frames of a fixed length.
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiSystem.h"
#include "game/market/customers/CustomerClickBonusHandler.h"
#include "game/market/customers/CustomerSpeedModifier.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using Larkspur::Market::Customers::CustomerClickBonusHandler;
using Larkspur::Market::Customers::CustomerSpeedModifier;

constexpr float Frame = 1.0f / 60;
// The collider's middle above the customer's feet.
constexpr float ColliderMiddle = 0.9f;

class ShippedCustomerTapTest : public ::testing::Test {
protected:
    ShippedCustomerTapTest() {
        game.BuildGame(LARKSPUR_CONTENT_DIR);
        game.Step(Frame, 8 * 60); // the first customers have walked in
    }
    Engine::World& World() { return game.World(); }
    Engine::InputSystem& Input() { return World().GetSystem<Engine::InputSystem>(); }
    Engine::UI::UiSystem& Ui() { return World().GetSystem<Engine::UI::UiSystem>(); }

    glm::vec2 ScreenPoint(const CustomerClickBonusHandler& customer) {
        const auto* camera = World().FindObject("Camera")->GetComponent<Engine::UI::UiCamera>();
        glm::vec2 screen{-1};
        const glm::vec3 middle = customer.GetTransform().Position() + glm::vec3(0, ColliderMiddle, 0);
        EXPECT_TRUE(camera->WorldToScreenPoint(middle, Ui().ScreenSize(), screen));
        return screen;
    }
    // What the event system finds first under a screen point.
    Engine::SceneObject* TopHit(const glm::vec2& at) {
        std::vector<Engine::UiRaycastResult> hits;
        Input().UiRaycaster()->RaycastAll(at, hits);
        for (const auto& hit : hits) {
            if (hit.IsValid()) {
                return hit.sceneObject.Get();
            }
        }
        return nullptr;
    }
    // A customer well inside the screen whose middle nothing covers, and where it is on screen.
    CustomerClickBonusHandler* FindTappable(glm::vec2& at) {
        const glm::vec2 screen = Ui().ScreenSize();
        for (auto* customer : World().FindObjectsOfType<CustomerClickBonusHandler>()) {
            const glm::vec2 point = ScreenPoint(*customer);
            if (point.x > 100 && point.y > 300 && point.x < screen.x - 100 && point.y < screen.y - 500 &&
                TopHit(point) == &customer->GetSceneObject()) {
                at = point;
                return customer;
            }
        }
        return nullptr;
    }
    // Down at press, one frame per move, up where the last move (or release, if given) is.
    void Touch(const glm::vec2& press, const std::vector<glm::vec2>& moves,
               std::optional<glm::vec2> release = std::nullopt) {
        Input().PostTouchDown(0, press);
        game.Step(Frame);
        glm::vec2 last = press;
        for (const glm::vec2& move : moves) {
            Input().PostTouchMove(0, move);
            game.Step(Frame);
            last = move;
        }
        Input().PostTouchUp(0, release.value_or(last));
        game.Step(Frame);
    }
    static float ClickBonus(const CustomerClickBonusHandler& customer) {
        return customer.GetComponent<CustomerSpeedModifier>()->AdditiveSpeedBonus(
            CustomerSpeedModifier::ClickBonusName);
    }

    Larkspur::Testing::GameWorld game;
};

struct TouchCase {
    const char* name;
    // Offsets from the customer's middle, in screen pixels (the drag threshold is 10).
    std::vector<glm::vec2> moves;
    std::optional<glm::vec2> release;
    bool hurries;
};

void PrintTo(const TouchCase& row, std::ostream* os) {
    *os << row.name;
}

class ShippedCustomerTouchTest : public ShippedCustomerTapTest,
                                 public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ShippedCustomerTouchTest, ATapHurriesTheCustomerAndADragOverItDoesNot) {
    const TouchCase& row = GetParam();
    glm::vec2 at{0};
    CustomerClickBonusHandler* customer = FindTappable(at);
    ASSERT_NE(customer, nullptr) << "no customer in view";
    ASSERT_FLOAT_EQ(ClickBonus(*customer), 0.0f);

    std::vector<glm::vec2> moves;
    for (const glm::vec2& move : row.moves) {
        moves.push_back(at + move);
    }
    const float before = customer->LastClickTime();
    Touch(at, moves, row.release ? std::optional<glm::vec2>(at + *row.release) : std::nullopt);
    if (row.hurries) {
        // The default curves: the walking bonus starts just under 2 and falls by 2/3 a second.
        EXPECT_GT(ClickBonus(*customer), 1.9f);
        EXPECT_LT(ClickBonus(*customer), 2.0f);
        EXPECT_GT(customer->LastClickTime(), before);
    } else {
        EXPECT_FLOAT_EQ(ClickBonus(*customer), 0.0f);
        EXPECT_EQ(customer->LastClickTime(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ShippedCustomerTouchTest,
    ::testing::Values(
        TouchCase{"a tap", {}, std::nullopt, true},
        TouchCase{"a finger that trembles below the threshold", {{4, 3}, {6, -2}}, std::nullopt, true},
        TouchCase{"a drag past the threshold and back", {{0, 14}, {0, 0}}, std::nullopt, false},
        TouchCase{"a release past the threshold in the frame it moves", {}, glm::vec2(12, 0), false}));

TEST_F(ShippedCustomerTapTest, AHudButtonOverACustomerTakesTheTap) {
    glm::vec2 at{0};
    CustomerClickBonusHandler* customer = FindTappable(at);
    ASSERT_NE(customer, nullptr) << "no customer in view";

    // The settings button moved over the customer's middle.
    Engine::SceneObject& settings = *World().FindObject("HUD/Settings");
    auto& rect = *settings.GetComponent<Engine::UI::RectTransform>();
    Ui().UpdateLayout();
    const float scale = settings.GetComponentInParent<Engine::UI::Canvas>()->ScaleFactor();
    rect.anchoredPosition += (at - rect.CanvasBounds().Center() * scale) / scale;
    Ui().UpdateLayout();
    Engine::SceneObject* top = TopHit(at);
    ASSERT_NE(top, nullptr);
    bool onButton = false;
    for (const Engine::SceneObject* o = top; o; o = o->Parent()) {
        onButton = onButton || o == &settings;
    }
    ASSERT_TRUE(onButton) << top->Name();

    auto& button = *settings.GetComponent<Engine::UI::Button>();
    const int clicks = button.ClickCount();
    Touch(at, {});
    EXPECT_EQ(button.ClickCount(), clicks + 1);
    EXPECT_FLOAT_EQ(ClickBonus(*customer), 0.0f);
}

} // namespace
