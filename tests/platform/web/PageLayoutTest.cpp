// Where the canvas sits in the window: a window taller than wide is filled whole; a wider one
// shows a full-height column of the reference screen's shape in its middle; the drawing buffer has
// the box's size in device pixels.
#include "platform/web/PageLayout.h"

#include <gtest/gtest.h>
#include <limits>

namespace Larkspur::Platform::Web {
namespace {

TEST(PageLayoutTest, PortraitWindowsAreFilledAndLandscapeOnesKeepAPortraitColumn) {
    struct Case {
        const char* what;
        glm::vec2 window;
        float ratio;
        CanvasPlacement placement;
    };
    const Case cases[] = {
        {"a phone", {390, 844}, 3, {{0, 0}, {390, 844}, {1170, 2532}}},
        {"a square window", {800, 800}, 1, {{0, 0}, {800, 800}, {800, 800}}},
        {"a desktop window", {1280, 720}, 1, {{437, 0}, {405, 720}, {405, 720}}},
        {"a wide window on a dense screen", {1920, 1080}, 2, {{656, 0}, {608, 1080}, {1216, 2160}}},
        {"a window just wider than tall", {801, 800}, 1, {{175, 0}, {450, 800}, {450, 800}}},
        {"a ratio past the cap", {400, 800}, 8, {{0, 0}, {400, 800}, {1200, 2400}}},
        {"no ratio at all",
         {400, 800},
         std::numeric_limits<float>::quiet_NaN(),
         {{0, 0}, {400, 800}, {400, 800}}},
        {"a window of nothing", {0, 0}, 1, {{0, 0}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CanvasPlacement placement = PlaceCanvas(c.window, c.ratio);
        EXPECT_EQ(placement.offset, c.placement.offset);
        EXPECT_EQ(placement.size, c.placement.size);
        EXPECT_EQ(placement.pixels, c.placement.pixels);
    }
}

} // namespace
} // namespace Larkspur::Platform::Web
