#include "UiFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiCamera.h"

namespace UiTests {
namespace {

using Engine::UI::Button;

class EventSystemTest : public UiFixture {};

TEST_F(EventSystemTest, TheTopmostOfOverlappingElementsTakesTheClick) {
    Button& below = MakeButton("Below", nullptr, {500, 500}, {300, 300});
    Button& above = MakeButton("Above", nullptr, {550, 550}, {300, 300});
    Button& child = MakeButton("Child", &below.GetSceneObject(), {100, 100}, {50, 50});
    Step();

    Click({600, 600}); // only the later sibling and the first one overlap here
    EXPECT_EQ(above.ClickCount(), 1);
    EXPECT_EQ(below.ClickCount(), 0);

    Click({380, 380}); // the first button alone
    EXPECT_EQ(below.ClickCount(), 1);

    // The child of the first button (425..475) lies under the later sibling too: the sibling is
    // drawn over the first button and all its children.
    Click({450, 450});
    EXPECT_EQ(above.ClickCount(), 2);
    EXPECT_EQ(child.ClickCount(), 0);

    above.GetSceneObject().SetActive(false);
    Click({450, 450}); // now the child, drawn over its parent, takes it
    EXPECT_EQ(child.ClickCount(), 1);
    EXPECT_EQ(below.ClickCount(), 1);
}

TEST_F(EventSystemTest, PressAndReleaseOverTheButtonClicksAndReleaseElsewhereDoesNot) {
    Button& button = MakeButton("Button", nullptr, {540, 960}, {400, 200});
    int clicked = 0;
    auto subscription = button.Clicked.Subscribe([&] { ++clicked; });
    Step();

    input.PostMouseMove({540, 960});
    Step();
    input.PostMouseButton(0, true);
    Step();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(clicked, 0);
    input.PostMouseButton(0, false);
    Step();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicked, 1);

    Click({540, 960}, {100, 100});
    EXPECT_EQ(clicked, 1);
    Click({100, 100}, {540, 960}); // pressed elsewhere, released over it
    EXPECT_EQ(clicked, 1);

    button.interactable = false;
    Click({540, 960});
    EXPECT_EQ(clicked, 1);
}

TEST_F(EventSystemTest, TouchesBelowTheDragThresholdClickAndACancelledTouchDoesNot) {
    Button& button = MakeButton("Button", nullptr, {540, 960}, {400, 200});
    Step();
    ASSERT_EQ(eventSystem->pixelDragThreshold, 10);

    Touch({540, 960}, {{545, 963}, {549, 960}}); // at most 9 px from the press
    EXPECT_EQ(button.ClickCount(), 1);

    input.PostTouchDown(0, {540, 960});
    Step();
    input.PostTouchCancel(0);
    Step();
    EXPECT_EQ(button.ClickCount(), 1);
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(EventSystemTest, ADragOverAButtonInAScrollViewScrollsAndDoesNotClick) {
    auto& view = Element("View", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 800});
    view.GetSceneObject().AddComponent<Engine::UI::Image>();
    view.GetSceneObject().AddComponent<Engine::UI::RectMask>();
    auto& scroll = view.GetSceneObject().AddComponent<Engine::UI::ScrollRect>();
    auto& content = Element("Content", &view.GetSceneObject(), {0, 1}, {0, 0}, {600, 0});
    auto& layout = content.GetSceneObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout.fitContent = true;
    layout.childControlWidth = true;
    scroll.content = Engine::Ref<Engine::UI::RectTransform>(&content);
    std::vector<Button*> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back(&MakeButton("Row " + std::to_string(i), &content.GetSceneObject(), {0, 0}, {0, 200}));
    }
    Step();
    EXPECT_FLOAT_EQ(content.Size().y, 2000);
    // The first row fills the top 200 units of the view: 1360..1160 on screen.
    const glm::vec2 firstRow(540, 1260);

    Touch(firstRow, {{540, 1265}, {540, 1300}, {540, 1400}});
    EXPECT_EQ(rows[0]->ClickCount(), 0);
    EXPECT_FALSE(rows[0]->IsPressed());
    EXPECT_GT(content.anchoredPosition.y, 100); // moved up with the finger

    // Scrolling stops at the end of the content.
    Touch({540, 700}, {{540, 3000}});
    Step(120);
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 1200);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);

    // A tap clicks the row under it; rows scrolled out of the view are clipped away and miss.
    Touch({540, 1260}, {});
    EXPECT_EQ(rows[6]->ClickCount(), 1);
    Touch({540, 1500}, {}); // above the view: row 5 is there, but masked
    EXPECT_EQ(rows[5]->ClickCount(), 0);
}

TEST_F(EventSystemTest, CanvasGroupsLetHitsThroughOrTurnControlsOff) {
    Button& button = MakeButton("Button", nullptr, {540, 960}, {400, 200});
    auto& cover = Element("Cover", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    cover.GetSceneObject().AddComponent<Engine::UI::Image>();
    auto& group = cover.GetSceneObject().AddComponent<Engine::UI::CanvasGroup>();
    Step();

    Click({540, 960});
    EXPECT_EQ(button.ClickCount(), 0) << "the cover is on top and blocks";

    group.blocksRaycasts = false;
    Click({540, 960});
    EXPECT_EQ(button.ClickCount(), 1) << "a group that does not block lets the click through";

    auto& buttonGroup = button.GetSceneObject().AddComponent<Engine::UI::CanvasGroup>();
    buttonGroup.interactable = false;
    Click({540, 960});
    EXPECT_EQ(button.ClickCount(), 1);
    EXPECT_FALSE(button.IsInteractable());

    buttonGroup.interactable = true;
    buttonGroup.blocksRaycasts = false;
    Click({540, 960});
    EXPECT_EQ(button.ClickCount(), 1) << "nothing below a non-blocking group is hit";
}

TEST_F(EventSystemTest, TintsFollowTheControlsStateOnlyWhileTheInterfaceIsDrawn) {
    Button& button = MakeButton("Button", nullptr, {540, 960}, {400, 200});
    auto& group = button.GetSceneObject().AddComponent<Engine::UI::CanvasGroup>();
    const auto& graphic = *button.GetComponent<Engine::UI::Image>();
    Step();
    EXPECT_EQ(graphic.StateTint(), button.normalColor);

    group.interactable = false;
    Step();
    EXPECT_EQ(graphic.StateTint(), button.disabledColor);

    ui.SetBuildsDrawData(false);
    group.interactable = true;
    Step(2);
    EXPECT_EQ(graphic.StateTint(), button.disabledColor) << "nobody sees the tint of an undrawn interface";

    ui.SetBuildsDrawData(true);
    Step();
    EXPECT_EQ(graphic.StateTint(), button.normalColor) << "drawn again, the tint catches up at once";
}

TEST_F(EventSystemTest, TheInputSystemAsksTheEventSystemWhatIsUnderAPointer) {
    Button& button = MakeButton("Button", nullptr, {540, 960}, {400, 200});
    button.GetSceneObject().SetLayer(5);
    Step();
    ASSERT_EQ(input.UiRaycaster(), eventSystem);

    std::vector<Engine::UiRaycastResult> hits;
    input.UiRaycaster()->RaycastAll({540, 960}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sceneObject.Get(), &button.GetSceneObject());
    hits.clear();
    input.UiRaycaster()->RaycastAll({10, 10}, hits);
    EXPECT_TRUE(hits.empty());

    eventSystem->SetEnabled(false);
    EXPECT_EQ(input.UiRaycaster(), nullptr);
}

TEST_F(EventSystemTest, WithoutDrawDataAnIdleFrameLaysNothingOutYetPointersSeeTheCurrentLayout) {
    ui.SetBuildsDrawData(false);
    Button& button = MakeButton("Button", nullptr, {540, 960}, {400, 200});
    Step(2);
    // Nobody asked: the layout of a headless interface waits for a pointer.
    EXPECT_EQ(button.GetComponent<Engine::UI::RectTransform>()->Size(), glm::vec2(0, 0));

    std::vector<Engine::UiRaycastResult> hits;
    input.UiRaycaster()->RaycastAll({540, 960}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sceneObject.Get(), &button.GetSceneObject());

    // Moved away: a press sees where it is now, not where it was at the last layout.
    button.GetComponent<Engine::UI::RectTransform>()->anchoredPosition = {100, 100};
    Step();
    Click({540, 960});
    EXPECT_EQ(button.ClickCount(), 0);
    Click({300, 200});
    EXPECT_EQ(button.ClickCount(), 1);
}

// Counts the clicks that reach a 3D object.
class ClickCounter : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    void OnPointerClick(Engine::UI::PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

TEST_F(EventSystemTest, ATapReachesA3DColliderUnlessTheInterfaceIsOverIt) {
    // A camera 20 m above the floor looking down, showing 10 m from the bottom to the top edge.
    Engine::SceneObject& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 20, 0});
    cameraObject.GetTransform().SetEulerAngles({90, 0, 0});
    cameraObject.AddComponent<Engine::UI::UiCamera>();
    cameraObject.AddComponent<Engine::UI::PhysicsRaycaster>();
    Engine::SceneObject& customer = world.CreateObject("Customer");
    customer.AddComponent<Engine::BoxCollider>();
    auto& counter = customer.AddComponent<ClickCounter>();
    Step();

    Touch({540, 960}, {});
    EXPECT_EQ(counter.clicks, 1);
    Touch({100, 960}, {}); // beside the customer
    EXPECT_EQ(counter.clicks, 1);
    // A finger that pans the view over it is no tap, even back where it pressed; below the
    // threshold it still is.
    Touch({540, 960}, {{540, 972}, {540, 960}});
    EXPECT_EQ(counter.clicks, 1);
    Touch({540, 960}, {{546, 964}});
    EXPECT_EQ(counter.clicks, 2);

    Button& button = MakeButton("Button", nullptr, {540, 960}, {200, 200});
    Step();
    Touch({540, 960}, {});
    EXPECT_EQ(button.ClickCount(), 1);
    EXPECT_EQ(counter.clicks, 2);
}

TEST_F(EventSystemTest, SlidersFollowTheFingerAndTogglesFlip) {
    auto& track = Element("Slider", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 60});
    track.GetSceneObject().AddComponent<Engine::UI::Image>();
    auto& fill = Element("Fill", &track.GetSceneObject(), {0, 0}, {0, 0}, {0, 0});
    fill.anchorMax = {0, 1};
    auto& slider = track.GetSceneObject().AddComponent<Engine::UI::Slider>();
    slider.fillRect = Engine::Ref<Engine::UI::RectTransform>(&fill);
    std::vector<float> values;
    auto subscription = slider.ValueChanged.Subscribe([&](float v) { values.push_back(v); });
    Step();

    // The track spans 140..940 on screen; the drag follows without waiting for the threshold.
    Touch({340, 960}, {{343, 960}, {2000, 960}});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values[1], 203.0f / 800.0f);
    EXPECT_FLOAT_EQ(values[2], 1.0f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1.0f);

    auto& box = Element("Toggle", nullptr, {0.5f, 0.5f}, {0, 400}, {100, 100});
    box.GetSceneObject().AddComponent<Engine::UI::Image>();
    auto& toggle = box.GetSceneObject().AddComponent<Engine::UI::Toggle>();
    Step();
    Click({540, 1360});
    EXPECT_TRUE(toggle.IsOn());
    Click({540, 1360});
    EXPECT_FALSE(toggle.IsOn());
}

} // namespace
} // namespace UiTests
