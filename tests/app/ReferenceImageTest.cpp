// The market as drawn: short offscreen runs (SDL's offscreen driver, Mesa's software renderer, fixed
// 1/60 s frames) compared with reference pictures under tests/testdata/render/ within a tolerance,
// so small rasterisation differences between driver versions pass and a changed look does not.
// LARKSPUR_UPDATE_REFERENCES=1 writes the pictures of this run as the new references.
#include "app/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Scene {
    const char* name;
    const char* options;
    const char* seconds = "4";
    // Options of headless runs on the same data folder before the picture (separated by " ; "), or
    // null: play that would take long to draw.
    const char* before = nullptr;
    const char* size = "270x480";
};

int RunQuiet(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One test per scene, so that the scenes are drawn in parallel.
const Scene Scenes[] = {
    {"new-game", ""},
    {"full-market", "--add-levels 16 --unlock-sections --add-money 100000"},
    // The bakery of a new game: locked, seen past the rail's end.
    {"locked-section", "--view-section bakery"},
    // The food court of a market played for ten minutes (cashiers hired): customers pay, then eat
    // at the tables, whose lamps are lit while they do.
    {"food-court", "--time-scale 4 --view-section foodcourt", "18",
     "--seconds 600 --autoplay --add-levels 16 --unlock-sections --add-money 100000"},
    // The HUD at a phone's half resolution: money, level and progress, the section in view.
    {"hud", "--add-levels 6 --add-money 12500", "4", nullptr, "540x960"},
    // Each view opened over the HUD of a small window (the HUD alone is the "hud" scene above).
    {"view-upgrade-level", "--add-levels 2 --add-money 1500 --open-view upgrade-level", "1"},
    {"view-upgrade-cash-desk", "--add-money 800 --open-view upgrade-cash-desk", "1"},
    // A reward due: a short game, then one started two hours after it (which leaves the reward).
    {"view-offline-reward", "--open-view offline-reward", "1",
     "--seconds 60 ; --dev --away 7200 --seconds 1"},
    {"view-product-reward", "--open-view product-reward", "1"},
    // A product won a few seconds before: its cooldown runs.
    {"view-product-reward-cooldown", "--open-view product-reward-cooldown", "1", "--seconds 5 --autoplay"},
    {"view-section-unlocks", "--add-levels 3 --add-money 600 --open-view section-unlocks", "1"},
    {"view-user-settings", "--open-view settings", "1"},
};

// ctest lists each case by its scene's name.
void PrintTo(const Scene& scene, std::ostream* out) {
    *out << scene.name;
}

class ReferenceImageTest : public testing::TestWithParam<Scene> {};

TEST_P(ReferenceImageTest, MarketSceneLooksAsItsReference) {
    const Scene& scene = GetParam();
    const fs::path folder = fs::temp_directory_path() / ("larkspur-render-" + std::to_string(::getpid()));
    const bool update = std::getenv("LARKSPUR_UPDATE_REFERENCES") != nullptr;
    const fs::path data = folder / scene.name;
    fs::remove_all(data);
    fs::create_directories(data);
    for (std::string rest = scene.before ? scene.before : ""; !rest.empty();) {
        const std::size_t split = rest.find(" ; ");
        const std::string options = rest.substr(0, split);
        rest = split == std::string::npos ? "" : rest.substr(split + 3);
        const std::string before =
            std::string(LARKSPUR_BINARY) + " run --headless --data-dir " + data.string() + " " + options;
        ASSERT_EQ(RunQuiet(before), 0) << before;
    }
    const fs::path picture = folder / (std::string(scene.name) + ".png");
    const std::string command = std::string(LARKSPUR_BINARY) + " play --offscreen --size " + scene.size +
                                " --seconds " + scene.seconds + " --data-dir " + data.string() +
                                " --screenshot " + picture.string() + " " + scene.options;
    ASSERT_EQ(RunQuiet(command), 0) << command;
    const fs::path reference =
        fs::path(LARKSPUR_TEST_DATA_DIR) / "render" / (std::string(scene.name) + ".png");
    if (update) {
        fs::create_directories(reference.parent_path());
        fs::copy_file(picture, reference, fs::copy_options::overwrite_existing);
    }
    std::vector<std::uint8_t> actual;
    std::vector<std::uint8_t> expected;
    int width = 0, height = 0, referenceWidth = 0, referenceHeight = 0;
    ASSERT_TRUE(Larkspur::App::ReadPng(picture, actual, width, height));
    ASSERT_TRUE(Larkspur::App::ReadPng(reference, expected, referenceWidth, referenceHeight)) << reference;
    ASSERT_EQ(width, referenceWidth);
    ASSERT_EQ(height, referenceHeight);
    // Within tolerance: a small mean difference, and few pixels that differ clearly.
    double total = 0;
    std::size_t different = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int d = std::abs(static_cast<int>(actual[i + c]) - static_cast<int>(expected[i + c]));
            total += d;
            worst = std::max(worst, d);
        }
        different += worst > 48 ? 1 : 0;
    }
    const double pixels = static_cast<double>(actual.size() / 4);
    EXPECT_LT(total / (pixels * 3), 2.0) << "mean difference per channel";
    EXPECT_LT(static_cast<double>(different) / pixels, 0.01) << "share of clearly different pixels";
    // Not a blank frame: the floor, the walls and the sky differ.
    EXPECT_NE(actual[0], actual[actual.size() / 2]);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceImageTest, testing::ValuesIn(Scenes),
                         [](const testing::TestParamInfo<Scene>& scene) {
                             std::string name = scene.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
