// The window's events as the input model receives them: an offscreen SDL window (no display
// needed) given synthetic SDL events, polled into a World's InputSystem. Positions arrive in
// drawable pixels from the bottom-left corner; mouse events SDL makes up from touches are dropped;
// fingers get small ids that are reused once lifted; the camera keys reach the game loop.
#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using Larkspur::Platform::Sdl::SdlWindow;
using Larkspur::Platform::Sdl::WindowEvents;

// Each test pushes events into SDL's queue, calls Frame to poll and step, then reads the
// InputSystem or the returned WindowEvents. The queue belongs to the process, not to the fixture.
class SdlWindowInputTest : public ::testing::Test {
protected:
    SdlWindowInputTest() {
        Larkspur::Platform::Sdl::WindowOptions options;
        options.size = {540, 960};
        options.offscreen = true;
        options.vsync = false;
        std::string error;
        window = SdlWindow::Open(options, error);
        // A fatal assertion cannot be used in a constructor, so a failed opening is recorded here
        // and each test asserts the window again before using it.
        EXPECT_NE(window, nullptr) << error;
        if (window) {
            WindowEvents ignored = window->PollEvents(nullptr); // the window's own start-up events
            (void)ignored;
        }
    }
    Engine::InputSystem& input() { return world.GetSystem<Engine::InputSystem>(); }
    // Polling comes before the step so that the events pushed since the last frame are handed to
    // the input system before the world advances.
    WindowEvents Frame() {
        const WindowEvents events = window->PollEvents(&input());
        world.Step(1.0f / 60);
        return events;
    }
    // SDL copies the event into its queue, so the local may go out of scope. SDL_PushEvent returns
    // 1 on success, 0 when a filter drops the event and a negative value on error. A failed
    // assertion leaves this helper but not the calling test.
    static void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    // The default which of 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID marks the
    // event as one made up from a touch.
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union and its motion and button members are laid out differently, so only
        // the member that matches the type is filled in.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = which;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        Push(event);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
    // unlike the whole window points of Mouse.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        Push(event);
    }
    static void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.state = SDL_PRESSED;
        Push(event);
    }

    Engine::World world;
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowInputTest, TheMouseArrivesInPixelsFromTheBottomLeft) {
    ASSERT_NE(window, nullptr);
    const glm::ivec2 drawable = window->DrawableSize();
    Mouse(SDL_MOUSEMOTION, 100, 200);
    Frame();
    // The offscreen window has no high-DPI scale: drawable pixels are window points.
    EXPECT_EQ(input().MousePosition(), glm::vec2(100, static_cast<float>(drawable.y - 200)));

    // The pointer is at x = 100, so this press also implies a move to 120. The move takes the
    // first frame and the press becomes visible in the second.
    Mouse(SDL_MOUSEBUTTONDOWN, 120, 200);
    Frame(); // the move to the press's position first
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_EQ(input().MousePosition(), glm::vec2(120, static_cast<float>(drawable.y - 200)));
    // The pointer is already at this position, so no move comes first and one frame is enough.
    Mouse(SDL_MOUSEBUTTONDOWN, 120, 200, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_TRUE(input().GetMouseButtonDown(1)) << "SDL's right button is the model's button 1";
    Mouse(SDL_MOUSEBUTTONUP, 120, 200);
    Frame();
    EXPECT_TRUE(input().GetMouseButtonUp(0));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The integer wheel.y stays 0, so the expected -1.5 can come only from the precise value with
    // its sign turned.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    Frame();
    EXPECT_EQ(input().MouseScrollDelta(), glm::vec2(0, -1.5f)) << "a flipped wheel is turned back";
}

TEST_F(SdlWindowInputTest, TouchesGetSmallIdsAndTheirMadeUpMouseEventsAreDropped) {
    ASSERT_NE(window, nullptr);
    const glm::vec2 drawable = window->DrawableSize();
    // A y of 0.75 from the top is 0.25 from the bottom, so a drawable height of 960 gives 240.
    Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.75f);
    // In a 540 x 960 window this is the first finger's own position: 0.25 * 540 = 135 and 0.75 *
    // 960 = 720.
    Mouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 9002, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(input().TouchCount(), 2);
    const Engine::Touch* first = input().FindTouch(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->position, glm::vec2(0.25f * drawable.x, 0.25f * drawable.y));
    EXPECT_NE(input().FindTouch(1), nullptr);
    EXPECT_FALSE(input().GetMouseButton(0)) << "the touch's mouse copy is not a click";

    // Two frames pass before the next finger goes down, so the end of this touch has been polled
    // and stepped past before its id is asked for again.
    Finger(SDL_FINGERUP, 7001, 0.25f, 0.75f);
    Frame();
    Frame();
    Finger(SDL_FINGERDOWN, 5003, 0.1f, 0.1f);
    Frame();
    EXPECT_NE(input().FindTouch(0), nullptr) << "the lifted finger's id is free again";
    EXPECT_NE(input().FindTouch(1), nullptr);
    // The two are the finger still held, 9002, and the new one, 5003; the lifted one no longer
    // counts.
    EXPECT_EQ(input().TouchCount(), 2);
}

TEST_F(SdlWindowInputTest, CameraAndWindowKeysReachTheGameLoop) {
    ASSERT_NE(window, nullptr);
    Key(SDLK_HOME);
    EXPECT_TRUE(Frame().homeKey);
    // Both keys are pushed before one poll, which has to report them together. The home key from
    // the previous frame must not show up again.
    Key(SDLK_END);
    Key(SDLK_F12);
    const WindowEvents events = Frame();
    EXPECT_TRUE(events.endKey);
    EXPECT_TRUE(events.screenshotKey);
    EXPECT_FALSE(events.homeKey);
    EXPECT_EQ(events.scrollKeys, 0);
}

} // namespace
