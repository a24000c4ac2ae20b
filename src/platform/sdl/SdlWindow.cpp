#include "platform/sdl/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <cstdlib>

namespace Larkspur::Platform::Sdl {
namespace {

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
    if (!made) {
        samples = 0;
        made = TryContext(window, context, options, samples);
    }
    if (!made && options.offscreen && !std::getenv("EGL_PLATFORM")) {
        // Mesa's EGL may pick a platform that needs a display; the surfaceless one never does.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            made = TryContext(window, context, options, samples);
        }
    }
    if (!made) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlWindow> result(new SdlWindow());
    result->window_ = window;
    result->context_ = context;
    result->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &result->samples_);
    result->vsync_ = options.vsync && (SDL_GL_SetSwapInterval(1) == 0);
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // The market is watched more than touched: the screen must not dim or lock while it plays.
    SDL_DisableScreenSaver();
    return result;
}

SdlWindow::~SdlWindow() {
    SDL_EnableScreenSaver();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowEvents SdlWindow::PollEvents() {
    WindowEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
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
            if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) {
                ToggleFullscreen();
            } else if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F12) {
                events.screenshotKey = true;
            }
            break;
        default:
            break;
        }
    }
    return events;
}

void SdlWindow::Swap() {
    // The offscreen driver's surface is an EGL pbuffer, whose swap does nothing at all: without this
    // flush Mesa's software renderer keeps binning every frame's draws into one scene that is never
    // rasterised, holding its memory (about 0.75 MB a frame) until something reads the pixels.
    glFlush();
    SDL_GL_SwapWindow(window_);
}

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
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace Larkspur::Platform::Sdl
