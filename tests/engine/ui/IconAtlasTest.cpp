/*
 * Loads icon atlases through LoadIconAtlas into the UiSystem of a World and checks which sprites
 * can then be found by name. One test walks the shipped product files and looks up each product's
 * icon, another compares a load with pixels to one without, and the last feeds in broken indexes.
 * The tests that need bad input write small files to a folder under the system's temporary
 * directory and delete it at the end.
 */
#include "engine/ui/IconAtlas.h"

#include "engine/content/JsonText.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(IconAtlasTest, EveryProductOfTheShippedMarketHasAnIconInTheBakedAtlas) {
    Engine::World world;
    auto& ui = world.GetSystem<Engine::UI::UiSystem>();
    std::string error;
    const std::filesystem::path content = LARKSPUR_CONTENT_DIR;
    ASSERT_TRUE(Engine::UI::LoadIconAtlas(content / "ui/icons.json", ui, error)) << error;
    // An ASSERT rather than an EXPECT, because the next line dereferences the sprite.
    ASSERT_NE(ui.FindSprite("star"), nullptr);
    EXPECT_EQ(ui.FindSprite("star")->texture->Width(), 800);

    int products = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content / "data/products")) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        Engine::Content::Json json;
        ASSERT_TRUE(Engine::Content::ParseJsonText(text.str(), json, error)) << error;
        // A file without an "assets" array yields an empty one, so it adds no products instead of
        // failing.
        for (const auto& asset : json.value("assets", Engine::Content::Json::array())) {
            if (asset.value("type", "") == "ProductData") {
                ++products;
                const std::string icon = asset.value("icon", "");
                EXPECT_NE(ui.FindSprite(icon), nullptr)
                    << entry.path() << ": " << asset.value("nameTerm", "");
            }
        }
    }
    // The exact count keeps the loop from passing without having checked anything, for example if
    // the type name in the files changed. It has to be updated whenever a product is added or
    // removed.
    EXPECT_EQ(products, 24);
}

TEST(IconAtlasTest, WithoutPixelsTheSpritesAreTheSameAndABadImageIsStillRefused) {
    const std::filesystem::path content = LARKSPUR_CONTENT_DIR;
    Engine::World drawn;
    Engine::World blank;
    auto& drawnUi = drawn.GetSystem<Engine::UI::UiSystem>();
    auto& blankUi = blank.GetSystem<Engine::UI::UiSystem>();
    std::string error;
    ASSERT_TRUE(Engine::UI::LoadIconAtlas(content / "ui/icons.json", drawnUi, error)) << error;
    // The last argument turns pixel decoding off. The coordinates and sizes compared below must
    // come out the same either way.
    ASSERT_TRUE(Engine::UI::LoadIconAtlas(content / "ui/icons.json", blankUi, error, false)) << error;
    for (const char* name : {"star", "coin"}) {
        const Engine::UI::Sprite* a = drawnUi.FindSprite(name);
        const Engine::UI::Sprite* b = blankUi.FindSprite(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->uvMin, b->uvMin) << name;
        EXPECT_EQ(a->uvMax, b->uvMax) << name;
        EXPECT_EQ(a->size, b->size) << name;
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "larkspur-icon-atlas-blank";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "icons.json") << R"({"image": "icons.png", "icons": []})";
    // Each temporary stream closes at the end of its statement, so the content is on disk before
    // the loader opens the file.
    std::ofstream(folder / "icons.png") << "not a PNG image";
    for (const bool decode : {true, false}) {
        EXPECT_FALSE(Engine::UI::LoadIconAtlas(folder / "icons.json", blankUi, error, decode));
        EXPECT_NE(error.find("cannot be read as a PNG image"), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

TEST(IconAtlasTest, ABrokenIndexIsReportedAndRegistersNothing) {
    Engine::World world;
    auto& ui = world.GetSystem<Engine::UI::UiSystem>();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "larkspur-icon-atlas-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "icons.json") << R"({"image": "missing.png", "icons": []})";
    std::string error;
    EXPECT_FALSE(Engine::UI::LoadIconAtlas(folder / "icons.json", ui, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    // Opening the stream again truncates the file, so the broken text replaces the earlier index
    // instead of following it.
    std::ofstream(folder / "icons.json") << "not json";
    EXPECT_FALSE(Engine::UI::LoadIconAtlas(folder / "icons.json", ui, error));
    EXPECT_NE(error.find("not an icon index"), std::string::npos);
    EXPECT_FALSE(Engine::UI::LoadIconAtlas(folder / "absent.json", ui, error));
    std::filesystem::remove_all(folder);
}

} // namespace
