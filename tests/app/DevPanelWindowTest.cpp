// The developers' panel in the window: two short offscreen runs of the same new game, with and
// without --dev. With it the panel is drawn over the left of the market; the rest of the picture is
// the same, so drawing the panel leaves the GL state as the game's renderers expect it.
#include "app/PngFile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture {
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;

    // Mean of the red, green and blue channels over a rectangle of pixels, rows from the top.
    double Mean(int x0, int y0, int x1, int y1) const {
        double total = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) *
                                      4;
                total += pixels[i] + pixels[i + 1] + pixels[i + 2];
            }
        }
        return total / (3.0 * (x1 - x0) * (y1 - y0));
    }
};

Picture Play(const fs::path& folder, const std::string& name, const std::string& options) {
    const fs::path data = folder / name;
    fs::create_directories(data);
    const fs::path file = folder / (name + ".png");
    const std::string command =
        std::string(LARKSPUR_BINARY) + " play --offscreen --size 540x960 --seconds 1 --mute --data-dir " +
        data.string() + " --screenshot " + file.string() + " " + options + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    Picture picture;
    EXPECT_TRUE(Larkspur::App::ReadPng(file, picture.pixels, picture.width, picture.height)) << file;
    return picture;
}

TEST(DevPanelWindowTest, WithDevThePanelCoversTheLeftAndTheRestOfTheMarketIsUnchanged) {
#if !LARKSPUR_DEV_PANEL
    GTEST_SKIP() << "built without the developers' panel";
#else
    const fs::path folder = fs::temp_directory_path() / ("larkspur-devpanel-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const Picture plain = Play(folder, "plain", "");
    const Picture dev = Play(folder, "dev", "--dev");
    ASSERT_EQ(plain.width, 540);
    ASSERT_EQ(plain.height, 960);
    ASSERT_EQ(dev.width, plain.width);
    ASSERT_EQ(dev.height, plain.height);

    // The panel's window, 320 x 480 at (8, 150): dark, where the market is light.
    const double panel = dev.Mean(40, 260, 280, 560);
    const double market = plain.Mean(40, 260, 280, 560);
    EXPECT_LT(panel, 90) << "the panel is drawn";
    EXPECT_GT(market, 120) << "the market is light there";
    EXPECT_GT(market - panel, 60);

    // Right of it, the market as it is without the panel.
    EXPECT_NEAR(dev.Mean(340, 150, 540, 900), plain.Mean(340, 150, 540, 900), 2.0);
    fs::remove_all(folder);
#endif
}

} // namespace
