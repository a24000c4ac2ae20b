/*
 * Checks how a canvas scales to the screen, places and stacks its elements, and turns them into
 * draw lists. A typical test builds elements through the fixture, runs a frame with Step or only
 * the layout with UpdateLayout, then compares bounds, vertices, click counts or canvas order with
 * numbers worked out by hand. Bounds are in canvas units while pointer positions are in screen
 * pixels, so the scale factor has to be applied between the two.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"

#include <cmath>

namespace UiTests {
namespace {

using Engine::UI::Button;
using Engine::UI::RectTransform;

// Adds nothing to the fixture. GoogleTest constructs a fresh one for each test, so elements and
// canvases made in one test do not reach the next.
class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, AnchoredElementsKeepTheirPlaceOnEveryScreen) {
    // Money label at the top-left, level at the top-right, a panel stretched along the bottom.
    RectTransform& money = Element("Money", nullptr, {0, 1}, {30, -40}, {400, 120});
    RectTransform& level = Element("Level", nullptr, {1, 1}, {-30, -40}, {300, 120});
    RectTransform& panel = Element("Panel", nullptr, {0.5f, 0}, {0, 20}, {0, 600});
    // With the anchors at both bottom corners, sizeDelta.x is added to the canvas width instead of
    // being the width. On a canvas 1080 wide, -40 gives 1040, and the centred pivot splits the
    // rest into 20 on each side.
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 0};
    panel.sizeDelta = {-40, 600};
    panel.pivot = {0.5f, 0};
    struct Screen {
        int width;
        int height;
    };
    const Screen screens[] = {{1080, 1920}, {540, 960},   {1440, 2560},
                              {1080, 2400}, {1920, 1080}, {750, 1334}};
    for (const Screen& screen : screens) {
        input.SetScreenSize(screen.width, screen.height);
        Step();
        const float w = static_cast<float>(screen.width);
        const float h = static_cast<float>(screen.height);
        // The scale is the geometric mean of the width and height ratios to 1080x1920. 540x960
        // gives sqrt(0.5 * 0.5) = 0.5, so the canvas stays 1080x1920 units. 1920x1080 gives 1, so
        // there the canvas is 1920x1080 units.
        const float scale = std::sqrt((w / 1080.0f) * (h / 1920.0f));
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        ASSERT_NEAR(canvas->ScaleFactor(), scale, 1e-4f);
        const glm::vec2 size = canvas->Size();
        EXPECT_NEAR(size.x * scale, w, 0.01f);
        EXPECT_NEAR(size.y * scale, h, 0.01f);

        const auto moneyBounds = money.CanvasBounds();
        EXPECT_NEAR(moneyBounds.min.x, 30, 1e-3f);
        EXPECT_NEAR(moneyBounds.max.y, size.y - 40, 1e-3f);
        EXPECT_NEAR(moneyBounds.Width(), 400, 1e-3f);
        const auto levelBounds = level.CanvasBounds();
        EXPECT_NEAR(levelBounds.max.x, size.x - 30, 1e-3f);
        EXPECT_NEAR(levelBounds.max.y, size.y - 40, 1e-3f);
        const auto panelBounds = panel.CanvasBounds();
        EXPECT_NEAR(panelBounds.min.x, 20, 1e-3f);
        EXPECT_NEAR(panelBounds.max.x, size.x - 20, 1e-3f);
        EXPECT_NEAR(panelBounds.min.y, 20, 1e-3f);
        EXPECT_NEAR(panelBounds.Height(), 600, 1e-3f);

        // A hit at the money label's centre in screen pixels finds it.
        std::vector<Engine::UiRaycastResult> hits;
        // The label has no graphic of its own to be hit, so it gets one for this check only. It is
        // destroyed at the end of the pass, so each screen size starts with a bare label.
        money.GetSceneObject().AddComponent<Engine::UI::Image>();
        ui.UpdateLayout();
        // Bounds are in canvas units and the raycast takes pixels. At 540x960 the centre (230,
        // 1820) becomes (115, 910).
        ui.RaycastAll(moneyBounds.Center() * scale, hits);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].sceneObject.Get(), &money.GetSceneObject());
        world.Destroy(*money.GetSceneObject().GetComponent<Engine::UI::Image>());
    }
}

TEST_F(CanvasTest, ScaleAndRotationOfTheTransformTurnAboutThePivot) {
    RectTransform& badge = Element("Badge", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 50});
    badge.GetTransform().SetLocalScale({2, 2, 1});
    Step();
    EXPECT_NEAR(badge.CanvasBounds().Width(), 200, 1e-3f);
    // The pivot is the element's centre, so doubling the scale widens it evenly and the centre
    // stays at 540, half of the 1080 reference width.
    EXPECT_NEAR(badge.CanvasBounds().Center().x, 540, 1e-3f);
    badge.GetTransform().SetLocalScale({1, 1, 1});
    badge.GetTransform().SetLocalEulerAngles({0, 0, 90});
    Step();
    // The bounds are an axis-aligned box around the turned element, so a quarter turn swaps 100x50
    // into 50x100.
    EXPECT_NEAR(badge.CanvasBounds().Width(), 50, 1e-3f);
    EXPECT_NEAR(badge.CanvasBounds().Height(), 100, 1e-3f);
}

TEST_F(CanvasTest, LayoutGroupsStackChildrenInSiblingOrder) {
    RectTransform& column = Element("Column", nullptr, {0.5f, 0.5f}, {0, 0}, {500, 1000});
    auto& group = column.GetSceneObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expectations below show: the children get 500
    // - 10 - 20 = 470 in width and start 30 below the top.
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    group.childControlWidth = true;
    RectTransform& a = Element("A", &column.GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {50, 100});
    RectTransform& b = Element("B", &column.GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {50, 200});
    RectTransform& hidden = Element("Hidden", &column.GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {50, 300});
    // An inactive child takes neither height nor spacing: its 300 is missing from the fitted
    // height of 375 below.
    hidden.GetSceneObject().SetActive(false);
    Step();
    const auto top = column.CanvasBounds().max.y;
    EXPECT_NEAR(a.CanvasBounds().max.y, top - 30, 1e-3f);
    EXPECT_NEAR(b.CanvasBounds().max.y, top - 30 - 100 - 5, 1e-3f);
    EXPECT_NEAR(a.CanvasBounds().Width(), 470, 1e-3f);
    EXPECT_NEAR(a.CanvasBounds().min.x, column.CanvasBounds().min.x + 10, 1e-3f);

    b.GetSceneObject().SetSiblingIndex(0);
    group.fitContent = true;
    Step();
    // The top is read again, because fitting the height to the content moves the column's edges
    // and the earlier value is stale.
    EXPECT_NEAR(b.CanvasBounds().max.y, column.CanvasBounds().max.y - 30, 1e-3f);
    EXPECT_NEAR(column.CanvasBounds().Height(), 30 + 200 + 5 + 100 + 40, 1e-3f);
}

TEST_F(CanvasTest, APanelAndItsTextDrawInOneCommandAndAnIdleFrameRebuildsNothing) {
    RectTransform& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 200});
    auto& image = panel.GetSceneObject().AddComponent<Engine::UI::Image>();
    image.cornerRadius = 30;
    image.shadowSize = 12;
    RectTransform& label = Element("Label", &panel.GetSceneObject(), {0.5f, 0.5f}, {0, 0}, {560, 160});
    auto& text = label.GetSceneObject().AddComponent<Engine::UI::Text>();
    // The colour tags produce no quads, which leaves the six glyphs of $12.5K.
    text.SetText("<color=green>$</color>12.5K");
    RectTransform& bar = Element("Bar", nullptr, {0.5f, 0.5f}, {0, -300}, {400, 40});
    auto& fill = bar.GetSceneObject().AddComponent<Engine::UI::Image>();
    fill.type = Engine::UI::ImageType::Filled;
    fill.fillAmount = 0.25f;
    Step();

    ASSERT_EQ(ui.DrawLists().size(), 1u);
    const Engine::UI::UiDrawList& list = ui.DrawLists()[0];
    // Panel, text and bar share the atlas texture, which lets them go into a single command.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &ui.Atlas().Texture());
    // Shadow (9) + rounded panel (9) + 6 glyphs + the bar (1).
    EXPECT_EQ(list.QuadCount(), 9u + 9u + 6u + 1u);
    EXPECT_EQ(list.commands[0].indexCount, list.indices.size());
    // The filled bar covers its left quarter: 340..440 on the reference screen.
    const Engine::UI::UiVertex* barCorner = &list.vertices[list.vertices.size() - 4];
    // The bar is drawn last, so its quad is the last four vertices. The full bar spans 340..740,
    // and a quarter of its 400 units ends at 440.
    EXPECT_NEAR(barCorner[0].position.x, 340, 1e-3f);
    EXPECT_NEAR(barCorner[1].position.x, 440, 1e-3f);

    const auto textBuilds = text.MeshBuildCount();
    const auto imageBuilds = image.MeshBuildCount();
    const auto vertices = list.vertices;
    Step(3);
    // Setting the same string again must not count as a change, so the build counts stay as they
    // were.
    text.SetText("<color=green>$</color>12.5K");
    Step();
    EXPECT_EQ(text.MeshBuildCount(), textBuilds);
    EXPECT_EQ(image.MeshBuildCount(), imageBuilds);
    EXPECT_EQ(ui.DrawLists()[0].vertices.size(), vertices.size());

    text.SetText("<color=green>$</color>12.6K");
    Step();
    EXPECT_EQ(text.MeshBuildCount(), textBuilds + 1);
    fill.SetFillAmount(0.5f);
    Step();
    EXPECT_EQ(fill.MeshBuildCount(), 2u);

    // A group's alpha fades everything under it without rebuilding meshes.
    auto& group = panel.GetSceneObject().AddComponent<Engine::UI::CanvasGroup>();
    group.alpha = 0.5f;
    Step();
    // Skips the shadow's 9 quads of 4 vertices to reach the panel's first vertex. Half of 255 is
    // 127.5, stored as 128.
    EXPECT_EQ(ui.DrawLists()[0].vertices[9 * 4].color.a, 128);
    EXPECT_EQ(image.MeshBuildCount(), imageBuilds);
}

TEST_F(CanvasTest, ScreenCanvasesDrawInSortingOrderAndTheTopOneIsHitFirst) {
    Engine::SceneObject& overlayObject = world.CreateObject("Overlay");
    overlayObject.AddComponent<RectTransform>();
    auto& overlay = overlayObject.AddComponent<Engine::UI::Canvas>();
    overlay.sortingOrder = 10;
    Button& under = MakeButton("Under", nullptr, {540, 960}, {200, 200});
    // Anchored at the bottom-left corner, this covers 440..640 by 860..1060, the same square as
    // the button under it, so only the canvas order decides who is hit.
    auto& overRect = Element("Over", &overlayObject, {0, 0}, {440, 860}, {200, 200});
    overRect.GetSceneObject().AddComponent<Engine::UI::Image>();
    Button& over = overRect.GetSceneObject().AddComponent<Button>();
    Step();
    ASSERT_EQ(ui.DrawLists().size(), 2u);
    EXPECT_EQ(ui.DrawLists()[1].sortingOrder, 10);
    Click({540, 960});
    EXPECT_EQ(over.ClickCount(), 1);
    EXPECT_EQ(under.ClickCount(), 0);
    // Puts the overlay below the fixture's canvas, whose order is 0, so the same click now lands
    // on the other button.
    overlay.sortingOrder = -1;
    Click({540, 960});
    EXPECT_EQ(under.ClickCount(), 1);
}

TEST_F(CanvasTest, CanvasesEnabledInAnyOrderStackByOrderThenTheLaterEnabledOnTop) {
    // The fixture's canvas (order 0) is enabled first.
    auto make = [&](const char* name, int order) -> Engine::UI::Canvas& {
        Engine::SceneObject& object = world.CreateObject(name);
        object.AddComponent<RectTransform>();
        auto& made = object.AddComponent<Engine::UI::Canvas>();
        made.sortingOrder = order;
        return made;
    };
    Engine::UI::Canvas& a = make("A", 5);
    Engine::UI::Canvas& b = make("B", 0);
    Engine::UI::Canvas& c = make("C", 5);
    Engine::UI::Canvas& d = make("D", -3);
    using Order = std::vector<const Engine::UI::Canvas*>;
    auto order = [&] { return Order(ui.CanvasesTopmostFirst().begin(), ui.CanvasesTopmostFirst().end()); };
    // The orders were set after the canvases were enabled: the next layout sorts them.
    ui.UpdateLayout();
    // At order 5, c was enabled after a and comes first; at order 0, b comes before the fixture's
    // canvas for the same reason; d at -3 is last.
    EXPECT_EQ(order(), (Order{&c, &a, &b, canvas, &d}));
    // Re-enabled, a canvas is the latest of its order, at once.
    a.SetEnabled(false);
    // No layout runs between the disabling and this check: the canvas leaves the list immediately,
    // unlike a changed order, which waits for UpdateLayout.
    EXPECT_EQ(order(), (Order{&c, &b, canvas, &d}));
    a.SetEnabled(true);
    EXPECT_EQ(order(), (Order{&a, &c, &b, canvas, &d}));
    // An order changed in place is found at the next layout.
    d.sortingOrder = 9;
    ui.UpdateLayout();
    EXPECT_EQ(order(), (Order{&d, &a, &c, &b, canvas}));
}

} // namespace
} // namespace UiTests
