// The interface's font and icons as the game start loads them.
#include "game/ui/InterfaceAssets.h"

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Runs the interface asset loader against a bare world that has no game services, once with the
// shipped content and then with folders that lack files. What the loader does depends on the
// scene, so a test that expects assets must call AddCanvas before it loads. Results are read back
// from the UI system and from the shared error string.
class InterfaceAssetsTest : public ::testing::Test {
protected:
    void AddCanvas() {
        Engine::SceneObject& object = world.CreateObject("HUD");
        object.AddComponent<Engine::UI::RectTransform>();
        object.AddComponent<Engine::UI::Canvas>();
    }

    Engine::World world;
    std::string error;
};

TEST_F(InterfaceAssetsTest, TheShippedFontAndIconsServeTheScenesCanvases) {
    AddCanvas();
    ASSERT_TRUE(Larkspur::UI::LoadInterfaceAssets(world, LARKSPUR_CONTENT_DIR, error)) << error;
    auto& ui = world.GetSystem<Engine::UI::UiSystem>();
    ASSERT_NE(ui.DefaultFont(), nullptr);
    EXPECT_EQ(ui.DefaultFont()->FaceCount(), 2);
    // Quicksand has the digits; DejaVu stands behind it for what it lacks.
    EXPECT_EQ(ui.DefaultFont()->Find(U'7').face, 0);
    // The arrow is found in face 1, which shows that the search goes on past the first face when a
    // glyph is lacking there.
    EXPECT_EQ(ui.DefaultFont()->Find(U'\u2192').face, 1);
    for (const char* icon : {"money", "star", "lock", "bread"}) {
        EXPECT_NE(ui.FindSprite(icon), nullptr) << icon;
    }
}

TEST_F(InterfaceAssetsTest, ASceneWithoutACanvasLoadsNothing) {
    // The folder does not exist, so success here means that a scene without a canvas returns
    // before any file is needed.
    EXPECT_TRUE(Larkspur::UI::LoadInterfaceAssets(world, "/nonexistent", error));
    EXPECT_EQ(world.FindSystem<Engine::UI::UiSystem>(), nullptr);
}

TEST_F(InterfaceAssetsTest, AMissingFileIsNamedAndWhatCouldBeReadIsKept) {
    AddCanvas();
    Engine::Testing::TempFolder folder;
    fs::create_directories(folder / "fonts");
    fs::copy_file(fs::path(LARKSPUR_CONTENT_DIR) / "fonts/Quicksand-Bold.ttf",
                  folder / "fonts/Quicksand-Bold.ttf");
    fs::copy_file(fs::path(LARKSPUR_CONTENT_DIR) / "fonts/DejaVuSans.ttf", folder / "fonts/DejaVuSans.ttf");
    EXPECT_FALSE(Larkspur::UI::LoadInterfaceAssets(world, folder.Path(), error));
    EXPECT_NE(error.find("icons.json"), std::string::npos) << error;
    EXPECT_NE(world.GetSystem<Engine::UI::UiSystem>().DefaultFont(), nullptr);

    fs::remove(folder / "fonts/DejaVuSans.ttf");
    // Cleared so that the name looked for below can only come from the second load.
    error.clear();
    EXPECT_FALSE(Larkspur::UI::LoadInterfaceAssets(world, folder.Path(), error));
    EXPECT_NE(error.find("DejaVuSans.ttf"), std::string::npos) << error;
}

} // namespace
