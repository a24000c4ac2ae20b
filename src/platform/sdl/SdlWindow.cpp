/*
 * Opens an SDL window with an OpenGL ES 3.0 context, turns SDL events into window flags and engine
 * input, and paces the frames. Open hands out a window only once both the window and its context
 * exist, so the other methods use them without checking. PollEvents drains the event queue: an
 * event meets filter_ first, then PostInput, then the switch for window flags and keys. Pointer
 * and touch positions reach the engine in drawable pixels with y counted from the bottom. Swap
 * relies on what Open learned about vsync and the driver to decide whether it must wait itself.
 */
#include "platform/sdl/SdlWindow.h"

#include "engine/input/InputSystem.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#include <optional>

namespace Larkspur::Platform::Sdl {
namespace {

// Makes the window and its context together or neither: on failure window is null and nothing is
// left to free, so the caller can simply try again with other settings. The attributes come first
// because SDL reads them when it creates the window and the context.
bool TryContext(SDL_Window*& window, SDL_GLContext& context, const WindowOptions& options, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    const int x = options.position ? options.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = options.position ? options.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    // With high DPI allowed, the drawable may have more pixels than the window has units, which is
    // why ToPixels scales.
    window = SDL_CreateWindow(options.title.c_str(), x, y, options.size.x, options.size.y,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    // The hint must be set before the video subsystem starts, since the driver is picked there.
    if (options.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int samples = 4;
    bool made = TryContext(window, context, options, samples);
    // Not every driver offers 4 samples, so a second attempt goes without multisampling. samples
    // then stays 0 for the offscreen attempt below as well.
    if (!made) {
        samples = 0;
        made = TryContext(window, context, options, samples);
    }
    // A platform already chosen through the environment is respected: this attempt is made only
    // while the variable is unset.
    if (!made && options.offscreen && !std::getenv("EGL_PLATFORM")) {
        // Mesa's EGL may pick a platform that needs a display; the surfaceless one never does.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            made = TryContext(window, context, options, samples);
        }
    }
    if (!made) {
        // Copied before the subsystem is shut down, which could change SDL's message.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> result(new SdlWindow());
    // From here on the result owns both handles, and its destructor releases them.
    result->window_ = window;
    result->context_ = context;
    // The driver name may be null, which a std::string must not be built from.
    result->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The offscreen driver can also be selected from outside, through SDL's environment variable,
    // so its name is checked besides the option.
    result->offscreen_ = options.offscreen || result->driver_ == "offscreen";
    // Asks for the number of samples actually granted, which can differ from the number requested.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &result->samples_);
    // True only if the driver accepted the interval. When it refuses, Swap falls back to its own
    // waiting.
    result->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(1) == 0);
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // The market is watched more than touched: the screen must not dim or lock while it plays.
    SDL_DisableScreenSaver();
    return result;
}

// Runs opposite to Open: the context goes before its window, and both before the subsystem they
// depend on.
SdlWindow::~SdlWindow() {
    SDL_EnableScreenSaver();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// The keys the game itself answers to: Esc, L, 1 to 4 (the main row and the keypad) and Space.
std::optional<Engine::Key> GameKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE:
        return Engine::Key::Escape;
    case SDLK_l:
        return Engine::Key::L;
    case SDLK_1:
    case SDLK_KP_1:
        return Engine::Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
        return Engine::Key::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
        return Engine::Key::Digit3;
    case SDLK_4:
    case SDLK_KP_4:
        return Engine::Key::Digit4;
    case SDLK_SPACE:
        return Engine::Key::Space;
    default:
        return std::nullopt;
    }
}

// Lists the events that filter_ may take for itself. Quit and window events are not among them, so
// a filter cannot keep the window from closing or resizing.
bool IsInputEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return true;
    default:
        return false;
    }
}

} // namespace

// The flags add up over all events drained by one call, so focusLost and focusGained can both be
// set. input may be null; the window flags and window keys still work then.
WindowEvents SdlWindow::PollEvents(Engine::InputSystem* input) {
    WindowEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The filter is asked first and so sees each event, but its answer only counts for input
        // events.
        if (filter_ && filter_(event) && IsInputEvent(event)) {
            continue;
        }
        if (input) {
            PostInput(event, *input);
        }
        switch (event.type) {
        case SDL_QUIT:
            events.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.focusLost = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                events.focusGained = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                events.minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                events.restored = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                events.resized = true;
                break;
            case SDL_WINDOWEVENT_CLOSE:
                events.quit = true;
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            // A held key sends repeated presses; without this check, holding F11 would keep
            // switching fullscreen on and off.
            if (event.key.repeat != 0) {
                break;
            }
            switch (event.key.keysym.sym) {
            case SDLK_F11:
                ToggleFullscreen();
                break;
            case SDLK_F12:
                events.screenshotKey = true;
                break;
            case SDLK_HOME:
                events.homeKey = true;
                break;
            case SDLK_END:
                events.endKey = true;
                break;
            default:
                if (input) {
                    if (const std::optional<Engine::Key> key = GameKey(event.key.keysym.sym)) {
                        input->PostKeyDown(*key);
                    }
                }
                break;
            }
            break;
        default:
            break;
        }
    }
    // Read after the loop, because pumping the events is what updates this table. It shows keys
    // held now, by position on the keyboard and not by letter. Right alone gives 1, left alone -1,
    // and both together cancel to 0.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const bool left = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
    const bool right = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
    events.scrollKeys = (right ? 1 : 0) - (left ? 1 : 0);
    return events;
}

// With a window of 800x600 and a drawable of 1600x1200 the scale is 2, so (100, 50) from the top
// left becomes (200, 1100) from the bottom left. The lower bound of 1 avoids dividing by zero for
// a window without size.
glm::vec2 SdlWindow::ToPixels(int x, int y) const {
    const glm::vec2 window = glm::max(glm::vec2(WindowSize()), glm::vec2(1));
    const glm::vec2 drawable = DrawableSize();
    const glm::vec2 scale = drawable / window;
    return {static_cast<float>(x) * scale.x, drawable.y - static_cast<float>(y) * scale.y};
}

// Gives each finger a small stable number in place of SDL's arbitrary id. If fingers 71 and 90
// hold slots 0 and 1 and 71 lifts, 90 keeps 1 and the next new finger gets 0. Returns -1 when all
// slots are taken or the finger is unknown. Only a press claims, so a finger turned away at its
// press stays ignored until it is pressed again.
int SdlWindow::FingerSlot(long long finger, bool claim) {
    for (int i = 0; i < kFingerSlots; ++i) {
        if (fingerUsed_[i] && fingers_[i] == finger) {
            return i;
        }
    }
    if (!claim) {
        return -1;
    }
    for (int i = 0; i < kFingerSlots; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = finger;
            return i;
        }
    }
    return -1;
}

void SdlWindow::PostInput(const SDL_Event& event, Engine::InputSystem& input) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // SDL also reports touches as a made-up mouse. Those events are dropped here and below,
        // since the finger events already cover them.
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            input.PostMouseMove(ToPixels(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        // SDL numbers left, middle, right, then the side buttons; the input model left, right, middle.
        int button = -1;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            button = 0;
            break;
        case SDL_BUTTON_RIGHT:
            button = 1;
            break;
        case SDL_BUTTON_MIDDLE:
            button = 2;
            break;
        case SDL_BUTTON_X1:
            button = 3;
            break;
        case SDL_BUTTON_X2:
            button = 4;
            break;
        default:
            break;
        }
        if (button >= 0) {
            // The position goes first so that the press or release happens where the click was,
            // even if no motion event came before it.
            input.PostMouseMove(ToPixels(event.button.x, event.button.y));
            input.PostMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            // A flipped wheel reports its values with the opposite sign, so 1.5 is turned into
            // -1.5. The precise values keep the fractions that touchpads send.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.PostMouseWheel(glm::vec2(event.wheel.preciseX, event.wheel.preciseY) * flip);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const int slot =
            FingerSlot(static_cast<long long>(event.tfinger.fingerId), event.type == SDL_FINGERDOWN);
        if (slot < 0) {
            break;
        }
        const glm::vec2 drawable = DrawableSize();
        // Finger positions run from 0 to 1 from the top left. On a 1600x1200 drawable, (0.25,
        // 0.25) becomes (400, 900).
        const glm::vec2 position(event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y);
        if (event.type == SDL_FINGERDOWN) {
            input.PostTouchDown(slot, position);
        } else if (event.type == SDL_FINGERMOTION) {
            input.PostTouchMove(slot, position);
        } else {
            input.PostTouchUp(slot, position);
            // Freed only after the release is posted, so the slot cannot pass to another finger
            // before the engine knows that this one is gone.
            fingerUsed_[slot] = false;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Queried afresh because the event itself carries window units, while the engine works
            // in pixels.
            const glm::ivec2 size = DrawableSize();
            input.SetScreenSize(size.x, size.y);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input.SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input.SetFocus(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void SdlWindow::Swap() {
    // The offscreen driver's surface is an EGL pbuffer, whose swap does nothing at all: without this
    // flush Mesa's software renderer keeps binning every frame's draws into one scene that is never
    // rasterised, holding its memory (about 0.75 MB a frame) until something reads the pixels.
    glFlush();
    SDL_GL_SwapWindow(window_);
    // With vsync the driver does the waiting, and offscreen frames need no pacing. A target of 0
    // or less means no limit, and stopping here also keeps it out of the division below.
    if (vsync_ || offscreen_ || targetFrameRate_ <= 0) {
        lastSwapTicks_ = SDL_GetPerformanceCounter();
        return;
    }
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    // At 1,000,000,000 ticks a second and a target of 60, a frame lasts 16,666,666 ticks. If
    // 10,000,000 have passed since the last swap, the delay is 6,666,666 * 1000 / 1,000,000,000,
    // cut to 6 ms.
    const std::uint64_t frameTicks = frequency / static_cast<std::uint64_t>(targetFrameRate_);
    const std::uint64_t due = lastSwapTicks_ + frameTicks;
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Zero means there is no earlier swap to measure from. The check against due also keeps the
    // unsigned subtraction from wrapping when a frame is late.
    if (lastSwapTicks_ != 0 && now < due) {
        SDL_Delay(static_cast<Uint32>((due - now) * 1000 / frequency));
        now = SDL_GetPerformanceCounter();
    }
    // Stores the real time and not the due time, so a late frame is not made up for by hurrying
    // the next ones.
    lastSwapTicks_ = now;
}

void SdlWindow::SetSleepTimeout(int timeout) {
    sleepTimeout_ = timeout;
    if (timeout == SleepTimeoutNever) {
        SDL_DisableScreenSaver();
    } else {
        // SDL knows only on and off: any timeout leaves it to the system's own setting.
        SDL_EnableScreenSaver();
    }
}

// Size in pixels, for rendering and input; WindowSize gives the window system's units, which can
// be fewer on a high-DPI screen.
glm::ivec2 SdlWindow::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

glm::ivec2 SdlWindow::WindowPosition() const {
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {x, y};
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // The desktop variant keeps the screen's resolution and fits the window to it. The new size
    // comes back through PollEvents as a size-changed event.
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace Larkspur::Platform::Sdl
