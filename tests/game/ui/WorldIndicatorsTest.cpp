// The world-space indicators on their own: the floating text's rise, fade and end, and the fade of
// a progress indicator, stepped with fixed frames.
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/market/products/IProduct.h"
#include "game/support/GameWorld.h"
#include "game/ui/presenters/FadingProgressPresenters.h"
#include "game/ui/world/FloatingText.h"
#include "game/ui/world/ProductEquippedNotification.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using Larkspur::UI::Presenters::FadingProgressPresenterBase;
using Larkspur::UI::World::FloatingText;

// StepSeconds divides by this length: 0.25 s becomes 15 frames. The half it adds before truncating
// keeps a quotient just under a whole number from losing a frame.
constexpr float Frame = 1.0f / 60;

class WorldIndicatorsTest : public ::testing::Test {
protected:
    WorldIndicatorsTest() { game.BuildGame(); }
    // Whole frames covering the given time.
    void StepSeconds(float seconds) { game.Step(Frame, static_cast<int>(seconds / Frame + 0.5f)); }

    Larkspur::Testing::GameWorld game;
};

TEST_F(WorldIndicatorsTest, FloatingTextRisesThenKeepsFadingInPlaceAndIsDestroyedWhenTheFadeEnds) {
    Engine::SceneObject& object = game.World().CreateObject("Text");
    // Kept inactive until the references and times are set, so the text does not begin its life
    // half configured.
    object.SetActive(false);
    auto& group = object.AddComponent<Engine::UI::CanvasGroup>();
    auto& label = object.AddComponent<Engine::UI::Text>();
    auto& floating = object.AddComponent<FloatingText>();
    floating.text = &label;
    floating.canvasGroup = &group;
    floating.fadeOutDelay = 0.5f;
    floating.fadeOutDuration = 1.0f; // ends at 1.5 s, after the rise of 1 s
    object.GetTransform().SetPosition({1, 0, 0});
    object.SetActive(true);
    floating.SetText("$5");
    EXPECT_EQ(label.GetText(), "$5");
    // Reads as null once the object is destroyed, which the plain reference cannot tell. After the
    // last step, object, group and label must no longer be used.
    Engine::Ref<Engine::SceneObject> alive(&object);

    StepSeconds(1.0f);
    EXPECT_NEAR(object.GetTransform().Position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(object.GetTransform().Position().x, 1.0f, 1e-5f);
    // Halfway through the fade, which runs from 0.5 s to 1.5 s. The bounds are loose, so the test
    // does not depend on the curve of the fade.
    const float alphaAtOne = group.Alpha();
    EXPECT_GT(alphaAtOne, 0.0f);
    EXPECT_LT(alphaAtOne, 1.0f);
    StepSeconds(0.25f);
    EXPECT_NEAR(object.GetTransform().Position().y, 2.0f, 1e-3f) << "no more rise";
    EXPECT_LT(group.Alpha(), alphaAtOne);
    ASSERT_TRUE(alive.Get() != nullptr);
    // Brings the total to 1 + 0.25 + 0.3 = 1.55 s, just past the end of the fade at 1.5 s.
    StepSeconds(0.3f);
    EXPECT_EQ(alive.Get(), nullptr) << "destroyed once the fade ended";
}

// Lets the test set by hand the two values that the fading base class asks its subclasses for.
class SwitchedProgress : public FadingProgressPresenterBase {
public:
    float GetProgress() const override { return progress; }
    bool IsVisible() const override { return visible; }
    float progress = 0.25f;
    bool visible = false;
};

TEST_F(WorldIndicatorsTest, ProgressFadesInInHalfASecondAndBackFromWhereItStood) {
    Engine::SceneObject& object = game.World().CreateObject("Indicator");
    auto& group = object.AddComponent<Engine::UI::CanvasGroup>();
    auto& fill = object.AddComponent<Engine::UI::Image>();
    auto& presenter = object.AddComponent<SwitchedProgress>();
    presenter.fillImage = &fill;
    presenter.canvasGroup = &group;
    game.Step(Frame);
    EXPECT_EQ(group.Alpha(), 0.0f) << "hidden work starts hidden";
    // The fill follows the progress even while the indicator is invisible.
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.25f);

    presenter.visible = true;
    StepSeconds(0.25f);
    // A full fade takes 0.5 s, so 0.25 s gives half the alpha.
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
    presenter.visible = false; // the work stops halfway
    // Fades back at the same rate from 0.5, not from 1: 0.5 - 0.15 / 0.5 = 0.2.
    StepSeconds(0.15f);
    EXPECT_NEAR(group.Alpha(), 0.2f, 1e-4f);
    presenter.visible = true;
    presenter.progress = 0.75f;
    // From 0.2 the fade needs just 0.4 s more; the rest of the second checks that alpha stops at
    // exactly 1.
    StepSeconds(1.0f);
    EXPECT_EQ(group.Alpha(), 1.0f) << "never past full";
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.75f);
    EXPECT_EQ(fill.type, Engine::UI::ImageType::Filled);
}

// The smallest product the notification can show: one string serves as id, section, name and icon.
// The getters that return references point into this object, so it must outlive their use.
class IconOnlyProduct : public Larkspur::Market::Products::IProduct {
public:
    explicit IconOnlyProduct(std::string iconName) : icon(std::move(iconName)) {}
    const std::string& Id() const override { return icon; }
    double BaseValueMultiplier() const override { return 1; }
    const std::string& MarketSectionId() const override { return icon; }
    std::string Name() const override { return icon; }
    bool Unlocked() const override { return true; }
    const std::string& Icon() const override { return icon; }
    glm::vec3 Color() const override { return glm::vec3(1); }

private:
    std::string icon;
};

TEST_F(WorldIndicatorsTest, NotificationPopsTheIconUpHoldsItAndShrinksItAway) {
    Engine::SceneObject& object = game.World().CreateObject("Notification");
    // The bubble is a child, so scaling it to zero hides the picture while the object that carries
    // the notification keeps its own scale.
    Engine::SceneObject& root = game.World().CreateObject("Bubble", &object);
    auto& icon = root.AddComponent<Engine::UI::Image>();
    auto& notification = object.AddComponent<Larkspur::UI::World::ProductEquippedNotification>();
    notification.animationRoot = &root;
    notification.icon = &icon;
    game.Step(Frame);
    EXPECT_EQ(root.GetTransform().LocalScale(), glm::vec3(0)) << "hidden from the first frame";

    const IconOnlyProduct apples("icons/apples");
    notification.Show(apples);
    // The sprite is in place as soon as Show returns, before any frame is stepped.
    EXPECT_EQ(icon.spriteName, "icons/apples");
    // Measured from Show, the icon is at full size by 0.5 s, still there at 1.0 s and gone by 1.5
    // s.
    StepSeconds(0.5f);
    EXPECT_NEAR(root.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    StepSeconds(0.5f); // the display time
    EXPECT_NEAR(root.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_NEAR(root.GetTransform().LocalScale().x, 0.0f, 1e-4f);
}

} // namespace
