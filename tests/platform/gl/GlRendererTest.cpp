// The GL renderers' ways of drawing many things in few calls, each checked against the plain way
// to the pixel, in an offscreen SDL window with Mesa's software renderer:
// - the scene's batches of one mesh are one draw (the material goes with each instance), and its
//   instance buffer keeps every draw's place from frame to frame and lays the places out anew when
//   a slot outgrows its room: frames drawn one after the other by one device, through growth,
//   shrinking, a slot taken over by another mesh and transparent batches, come out exactly as the
//   same frames drawn by a fresh device each (whose places are all new);
// - the interface draws the commands of many canvases, each with a transform of its own, in one
//   call while their texture stays: the lists drawn together come out as the lists drawn one by one.
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/ui/UiDrawData.h"
#include "engine/ui/UiTexture.h"
#include "platform/gl/GlRenderDevice.h"
#include "platform/gl/GlUiRenderer.h"
#include "platform/sdl/SdlWindow.h"

#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Larkspur::Platform::Gl::GlRenderDevice;

constexpr int GridSide = 11;

struct WantedBatch {
    const Engine::Mesh* mesh;
    const Engine::Material* material;
    std::uint32_t count;
};

class OffscreenGlTest : public ::testing::Test {
protected:
    OffscreenGlTest() {
        Larkspur::Platform::Sdl::WindowOptions options;
        options.size = {96, 96};
        options.offscreen = true;
        options.vsync = false;
        std::string error;
        window = Larkspur::Platform::Sdl::SdlWindow::Open(options, error);
        EXPECT_NE(window, nullptr) << error;
    }

    // Draws the list (which clears the frame first) and returns the frame's pixels.
    std::vector<std::uint8_t> Draw(GlRenderDevice& device, const Engine::DrawList& list) const {
        device.SetDrawableSize(window->DrawableSize());
        device.Submit(list);
        std::vector<std::uint8_t> rgba;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(device.ReadPixels(rgba, width, height));
        return rgba;
    }

    std::unique_ptr<Larkspur::Platform::Sdl::SdlWindow> window;
};

class GlRenderDeviceTest : public OffscreenGlTest {
protected:
    GlRenderDeviceTest() : box(Engine::PrimitiveType::Box), sphere(Engine::PrimitiveType::Sphere) {
        red.color = {0.9f, 0.2f, 0.2f};
        blue.color = {0.2f, 0.3f, 0.9f};
        blue.lit = false;
        glass.color = {0.2f, 0.9f, 0.4f};
        glass.alpha = 0.5f;
        glass.emission = 0.3f;
        haze.color = {0.9f, 0.9f, 0.3f};
        haze.alpha = 0.3f;
        haze.lit = false;
    }

    // Batches in slot order (opaque ones first), their instances on a grid seen from the front,
    // each batch's from the grid's next free cell on, every instance tinted a little differently.
    Engine::DrawList List(const std::vector<WantedBatch>& batches) const {
        Engine::DrawList list;
        list.viewport = window->DrawableSize();
        list.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) *
                    glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 10.0f));
        list.projection = glm::ortho(-6.0f, 6.0f, -6.0f, 6.0f, 0.1f, 100.0f);
        list.lightDirection = glm::normalize(glm::vec3(0.3f, 0.5f, -1.0f));
        std::uint32_t cell = 0;
        for (const WantedBatch& want : batches) {
            Engine::DrawBatch batch{want.mesh, want.material,
                                    static_cast<std::uint32_t>(list.instances.size()), want.count};
            for (std::uint32_t i = 0; i < want.count; ++i, ++cell) {
                const glm::vec3 at(static_cast<float>(cell % GridSide) - 5.0f,
                                   static_cast<float>(cell / GridSide % GridSide) - 5.0f, 0.0f);
                Engine::DrawInstance instance;
                instance.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(0.8f));
                instance.tint = glm::vec4(1.0f, 1.0f - 0.004f * static_cast<float>(cell), 1.0f, 1.0f);
                list.instances.push_back(instance);
            }
            list.batches.push_back(batch);
            if (!want.material->Transparent()) {
                list.opaqueBatchCount = list.batches.size();
            }
        }
        return list;
    }

    Engine::Mesh box;
    Engine::Mesh sphere;
    Engine::Material red;
    Engine::Material blue;
    Engine::Material glass;
    Engine::Material haze;
};

TEST_F(GlRenderDeviceTest, FramesDrawnOneAfterAnotherLookAsEachDrawnByAFreshDevice) {
    ASSERT_NE(window, nullptr);
    struct Frame {
        std::vector<WantedBatch> batches;
        std::uint32_t draws; // batches of one mesh that follow one another are one draw
    };
    const std::vector<Frame> frames = {
        {{{&box, &red, 1}}, 1},
        // Outgrows its room; a transparent batch joins.
        {{{&box, &red, 40}, {&box, &glass, 3}}, 2},
        // Shrinks: the places stay; the second slot now draws another mesh; the transparent one
        // outgrows its room.
        {{{&box, &red, 2}, {&sphere, &blue, 10}, {&box, &glass, 60}}, 3},
        // Fewer batches than slots, then the same slots again at once.
        {{{&sphere, &blue, 5}}, 1},
        {{{&box, &red, 30}, {&sphere, &blue, 30}, {&box, &glass, 30}}, 3},
        // Two materials of one mesh in one draw, opaque and transparent each.
        {{{&box, &red, 5}, {&box, &blue, 7}, {&sphere, &blue, 3}, {&box, &glass, 4}, {&box, &haze, 6}}, 3},
    };
    GlRenderDevice kept;
    ASSERT_TRUE(kept.Valid()) << kept.Error();
    const std::uint8_t clear[3] = {179, 217, 217}; // the list's clear colour, 0.7, 0.85, 0.85
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const Engine::DrawList list = List(frames[f].batches);
        const std::vector<std::uint8_t> drawn = Draw(kept, list);
        GlRenderDevice fresh;
        ASSERT_TRUE(fresh.Valid()) << fresh.Error();
        const std::vector<std::uint8_t> expected = Draw(fresh, list);
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_TRUE(drawn == expected);
        // Something was drawn: the pixels not of the clear colour cover at least a part of a cell
        // per instance.
        std::size_t covered = 0;
        for (std::size_t i = 0; i + 3 < drawn.size(); i += 4) {
            covered += std::abs(drawn[i] - clear[0]) > 2 || std::abs(drawn[i + 1] - clear[1]) > 2 ||
                       std::abs(drawn[i + 2] - clear[2]) > 2;
        }
        EXPECT_GE(covered, list.instances.size() * 10);
        EXPECT_EQ(kept.LastDrawCalls(), frames[f].draws);
    }
}

// Interface lists in an odd number of transform groups, screen and world canvases taking turns,
// quads overlapping their neighbours' half-transparent ones, commands of two textures (runs of one
// texture over several lists), and empty lists and commands between them.
TEST_F(OffscreenGlTest, InterfaceListsDrawnTogetherLookAsDrawnOneByOne) {
    ASSERT_NE(window, nullptr);
    Engine::UI::UiTexture opaque(2, 2);
    Engine::UI::UiTexture faint(2, 2);
    std::vector<std::uint8_t> pixels(2 * 2 * 4, 255);
    opaque.Assign(2, 2, pixels);
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 110;
    }
    faint.Assign(2, 2, pixels);
    const glm::vec2 size(window->DrawableSize());
    const glm::mat4 viewProjection = glm::ortho(-4.0f, 4.0f, -4.0f, 4.0f, -10.0f, 10.0f);
    constexpr int ListCount = 75;
    std::vector<Engine::UI::UiDrawList> lists(ListCount);
    for (int n = 0; n < ListCount; ++n) {
        Engine::UI::UiDrawList& list = lists[static_cast<std::size_t>(n)];
        if (n % 11 == 5) {
            continue; // nothing to draw
        }
        list.worldSpace = n % 2 == 1;
        const auto f = static_cast<float>(n);
        // Quads of a unit's size, a little apart, in each canvas's own units.
        const float unit = list.worldSpace ? 0.5f : size.x / 12.0f;
        if (list.worldSpace) {
            list.canvasToWorld =
                glm::translate(glm::mat4(1.0f), glm::vec3(-3.5f + 0.09f * f, 3.0f - 0.07f * f, 0));
        } else {
            list.projection = glm::ortho(0.0f, size.x, 0.0f, size.y);
        }
        const glm::vec2 corner = list.worldSpace ? glm::vec2(0) : glm::vec2(n % 9, n / 9) * unit;
        for (int q = 0; q < 2; ++q) {
            const glm::vec2 at = corner + glm::vec2(0.4f, 0.3f) * (unit * static_cast<float>(q));
            const auto base = static_cast<std::uint32_t>(list.vertices.size());
            const Engine::UI::Color32 color{static_cast<std::uint8_t>(40 + 2 * n),
                                            static_cast<std::uint8_t>(q ? 200 : 90),
                                            static_cast<std::uint8_t>(250 - 3 * n), 255};
            for (const glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
                list.vertices.push_back({at + c * unit, c, color});
            }
            for (const std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) {
                list.indices.push_back(base + i);
            }
            const Engine::UI::UiTexture* texture = (n + q) % 3 == 0 ? &faint : &opaque;
            if (q == 1 && n % 7 == 3) {
                list.commands.push_back({texture == &faint ? &opaque : &faint, 6, 0}); // empty
            }
            if (!list.commands.empty() && list.commands.back().texture == texture) {
                list.commands.back().indexCount += 6;
            } else {
                list.commands.push_back({texture, static_cast<std::uint32_t>(6 * q), 6});
            }
        }
    }
    GlRenderDevice scene;
    ASSERT_TRUE(scene.Valid()) << scene.Error();
    Larkspur::Platform::Gl::GlUiRenderer interface;
    ASSERT_TRUE(interface.Valid()) << interface.Error();
    Engine::DrawList clear;
    clear.viewport = window->DrawableSize();
    const auto drawn = [&](auto drawLists) {
        std::vector<std::uint8_t> rgba = Draw(scene, clear);
        std::uint32_t calls = drawLists(window->DrawableSize());
        int width = 0;
        int height = 0;
        EXPECT_TRUE(scene.ReadPixels(rgba, width, height));
        return std::pair(rgba, calls);
    };
    const auto [together, togetherCalls] = drawn([&](glm::ivec2 drawable) {
        interface.Draw(lists, drawable, viewProjection);
        return interface.LastDrawCalls();
    });
    const auto [oneByOne, oneByOneCalls] = drawn([&](glm::ivec2 drawable) {
        std::uint32_t calls = 0;
        for (const Engine::UI::UiDrawList& list : lists) {
            interface.Draw(std::span(&list, 1), drawable, viewProjection);
            calls += interface.LastDrawCalls();
        }
        return calls;
    });
    EXPECT_TRUE(together == oneByOne);
    EXPECT_LT(togetherCalls, oneByOneCalls / 2);
    EXPECT_NE(together, Draw(scene, clear)); // the lists drew something
}

} // namespace
