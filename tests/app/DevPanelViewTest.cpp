// The developers' panel headless: the real game in a World on a temporary folder, the panel built
// on an ImGui context of the test's own, clicked with ImGui's mouse state frame by frame.
#if LARKSPUR_DEV_PANEL
#include "app/devpanel/DevPanelView.h"

#include "engine/World.h"
#include "game/GameContent.h"
#include "game/GameStartup.h"
#include "game/economy/PlayerLevel.h"
#include "game/economy/PlayerResources.h"
#include "game/market/MarketSection.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/posix/FilePreferenceStore.h"
#include "platform/posix/FolderFileStorage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Larkspur::App::DevPanel {
namespace {

// The content is loaded once, on the first call, and shared by every test in this file. A load
// problem is reported as a failure of the test that made that first call, and later callers get
// the same object without another check.
const GameContent& Shipped() {
    static const std::unique_ptr<GameContent> content = [] {
        auto loaded = std::make_unique<GameContent>();
        EXPECT_TRUE(loaded->Load(LARKSPUR_CONTENT_DIR).empty());
        return loaded;
    }();
    return *content;
}

// Members are destroyed in reverse order, so the world goes before the clocks, storage,
// preferences and folder that it was given pointers to. Keep it declared after them.
class DevPanelViewTest : public ::testing::Test {
protected:
    DevPanelViewTest() {
        Engine::Platform platform;
        platform.bootClock = &clocks;
        platform.wallClock = &clocks;
        platform.preferences = &preferences;
        platform.storage = &storage;
        platform.authoringMode = true;
        world = std::make_unique<Engine::World>(platform);
        world->GetLog().SetEcho(false);
        EXPECT_TRUE(StartGame(*world, Shipped()).Started());
        world->Step(1.0f / 60);

        // ImGui makes a new context current only when none is, so each test relies on the one
        // before having destroyed its own.
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // With no ini file, ImGui neither restores nor saves window positions, so one run's layout
        // can't move the widgets of the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540, 960);
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asking for the pixels builds the font atlas, which a frame needs and which a rendering
        // backend would otherwise see to. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        view = std::make_unique<DevPanelView>(*world);
    }
    ~DevPanelViewTest() override {
        // The view goes first, while the ImGui context it was built on still exists.
        view.reset();
        ImGui::DestroyContext(context);
    }

    // One ImGui frame with the mouse there, its left button down or up.
    void Frame(ImVec2 mouse, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        view->Build();
        ImGui::Render();
    }
    // Where the widget with this label is: the mouse goes over the panel until ImGui says it
    // hovers that widget (positions are remembered; none when the panel has no such widget).
    std::optional<ImVec2> Find(const std::string& label) {
        // The scan runs once per test: 82 rows by 40 columns, so 3,280 frames with the button up.
        // A widget narrower than 8 pixels or lower than 6 could fall between the points. emplace
        // keeps the first hit, near the widget's top left. The cached points hold only while the
        // panel's layout stays put.
        if (positions.empty()) {
            for (float y = 150; y < 640; y += 6) {
                for (float x = 10; x < 330; x += 8) {
                    Frame(ImVec2(x, y), false);
                    if (const ImGuiID hovered = ImGui::GetCurrentContext()->HoveredId; hovered != 0) {
                        positions.emplace(hovered, ImVec2(x, y));
                    }
                }
            }
        }
        ImGuiWindow* window = ImGui::FindWindowByName(DevPanelView::Title);
        if (window == nullptr) {
            return std::nullopt;
        }
        // The ID is hashed from the label with the window's own seed, so this finds widgets placed
        // directly in the window, not ones under a pushed ID. For a label with ###, ImGui hashes
        // only from the ### on, so "###growing" keeps matching while the visible amount changes.
        const auto found = positions.find(window->GetID(label.c_str()));
        return found == positions.end() ? std::nullopt : std::optional<ImVec2>(found->second);
    }
    void Click(const std::string& label) {
        const std::optional<ImVec2> at = Find(label);
        ASSERT_TRUE(at.has_value()) << "no " << label << " on the panel";
        // An ImGui button fires by default on release over it, after a press that began there. The
        // first frame sets the hover with the button up, so the second counts as a new press.
        Frame(*at, false);
        Frame(*at, true);
        Frame(*at, false);
    }
    static double Money() { return Economy::PlayerResources::GetInstance()->Money().Value(); }

    Engine::Testing::TempFolder folder;
    Platform::Headless::SimulatedClocks clocks;
    Platform::Posix::FolderFileStorage storage{folder.Path()};
    Platform::Posix::FilePreferenceStore preferences{folder / "preferences.json"};
    std::unique_ptr<Engine::World> world;
    ImGuiContext* context = nullptr;
    std::unique_ptr<DevPanelView> view;
    std::map<ImGuiID, ImVec2> positions;
};

TEST_F(DevPanelViewTest, TheMoneyButtonsPayTheirAmountsAndTheGrowingOneShowsWhatComesNext) {
    struct Case {
        const char* label;
        double paid;
        const char* nextGrowing;
    };
    EXPECT_EQ(view->NextGrowingAmount(), "$100");
    // The cases run in order on one panel and build on each other. Only the growing button moves
    // its amount: it pays 100 and then shows $200, pays 200 and then shows $400, and the $1B click
    // leaves it at $400.
    for (const Case& c :
         {Case{"+$1K", 1'000, "$100"}, Case{"+$1M", 1'000'000, "$100"}, Case{"###growing", 100, "$200"},
          Case{"###growing", 200, "$400"}, Case{"+$1B", 1'000'000'000, "$400"}}) {
        SCOPED_TRACE(c.label);
        // The world is not stepped between the two readings, so the difference comes from the
        // click alone.
        const double before = Money();
        Click(c.label);
        EXPECT_DOUBLE_EQ(Money() - before, c.paid);
        EXPECT_EQ(view->NextGrowingAmount(), c.nextGrowing);
    }
}

TEST_F(DevPanelViewTest, LevelSectionAndTimeScaleButtonsActThroughTheGame) {
    auto* level = Economy::PlayerLevel::GetInstance();
    const int start = level->Level().Value();
    Click("+1 level");
    EXPECT_EQ(level->Level().Value(), start + 1);
    Click("+5 levels");
    EXPECT_EQ(level->Level().Value(), start + 6);

    Click("Unlock every section");
    for (const auto* section : world->FindObjectsOfType<Market::MarketSection>(true)) {
        EXPECT_TRUE(section->Unlocked().Value()) << section->GetSceneObject().Name();
    }

    Click("5x");
    EXPECT_FLOAT_EQ(world->GetTime().TimeScale(), 5.0f);
    Click("pause");
    EXPECT_FLOAT_EQ(world->GetTime().TimeScale(), 0.0f);
}

TEST_F(DevPanelViewTest, AHiddenPanelDrawsNothingAndTakesNoClick) {
    // The position has to be found while the panel is still visible, because the scan can only
    // hover widgets that are drawn.
    ASSERT_TRUE(Find("+$1K").has_value());
    const ImVec2 at = *Find("+$1K");
    view->SetVisible(false);
    const double before = Money();
    Frame(at, false);
    Frame(at, true);
    Frame(at, false);
    // The draw data belongs to the last rendered frame. Zero vertices means that not even the
    // window's background was drawn.
    EXPECT_EQ(ImGui::GetDrawData()->TotalVtxCount, 0);
    EXPECT_DOUBLE_EQ(Money(), before);
}

} // namespace
} // namespace Larkspur::App::DevPanel
#endif
