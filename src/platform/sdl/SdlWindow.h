// SdlWindow: the desktop window with its OpenGL ES 3.0 context (4x multisampling where the driver
// offers it), vsync, high-DPI drawable and the screen saver off while it is open. With `offscreen`
// it uses SDL's offscreen video driver, which renders through Mesa's software EGL without any
// display; if the default EGL platform fails there, it retries with the surfaceless one.
//
// PollEvents translates SDL's events into what the game loop needs: quit, focus, minimise and
// restore, size changes, the window keys (F11 full screen, F12 screenshot) and the camera keys.
// Given the World's InputSystem, it also posts the pointer there: mouse moves, buttons and wheel,
// touches (each finger a small id from 0, reused once lifted), in drawable pixels from the
// bottom-left corner, y up; the drawable size on every change and the focus state. Mouse events
// that SDL makes up from touches are left out, so a finger is never seen twice.
#pragma once

#include "engine/platform/IDeviceDisplay.h"

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Engine {
class InputSystem;
}

namespace Larkspur::Platform::Sdl {

struct WindowOptions {
    std::string title = "Larkspur Market";
    glm::ivec2 size{540, 960};
    std::optional<glm::ivec2> position;
    bool offscreen = false;
    bool vsync = true;
};

struct WindowEvents {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
    bool minimized = false;
    bool restored = false;
    bool resized = false;
    bool screenshotKey = false;
    bool homeKey = false;
    bool endKey = false;
    // Held now: -1 for Left or A, +1 for Right or D, 0 for neither or both.
    int scrollKeys = 0;
};

class SdlWindow final : public Engine::IDeviceDisplay {
public:
    // Null with error set when no window (or no context) could be made.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event; F11 toggles full screen itself. Input may be null.
    WindowEvents PollEvents(Engine::InputSystem* input);
    // An overlay drawn over the game (the developers' panel) sees every event first. An input
    // event (keys, text, mouse, touch) it takes, by returning true, reaches neither the game's
    // input nor the window's keys; the window's own events always go on.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { filter_ = std::move(filter); }
    SDL_Window* NativeWindow() const { return window_; }
    void* GlContext() const { return context_; }
    void Swap();

    glm::ivec2 DrawableSize() const;
    // In screen coordinates, as preferences remember them; not while full screen.
    glm::ivec2 WindowSize() const;
    glm::ivec2 WindowPosition() const;
    bool Fullscreen() const { return fullscreen_; }
    void ToggleFullscreen();
    int Samples() const { return samples_; }
    bool Vsync() const { return vsync_; }
    const std::string& VideoDriver() const { return driver_; }

    // Without vsync, an on-screen window's Swap waits out the rest of the target frame time; the
    // offscreen window draws as fast as it can whatever the target. The screen saver is off while
    // the window is open until the sleep timeout asks for the system's own.
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    int TargetFrameRate() const override { return targetFrameRate_; }
    void SetSleepTimeout(int timeout) override;
    int SleepTimeout() const override { return sleepTimeout_; }

private:
    SdlWindow() = default;
    void PostInput(const SDL_Event& event, Engine::InputSystem& input);
    // Window coordinates (points, y down) into drawable pixels, y up.
    glm::vec2 ToPixels(int x, int y) const;
    // The small id of an SDL finger, or -1 when all slots are taken (or, lifting, when unknown).
    int FingerSlot(long long finger, bool claim);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::function<bool(const SDL_Event&)> filter_;
    bool fullscreen_ = false;
    int samples_ = 0;
    bool vsync_ = false;
    std::string driver_;
    bool offscreen_ = false;
    int targetFrameRate_ = 0;
    int sleepTimeout_ = SleepTimeoutNever;
    std::uint64_t lastSwapTicks_ = 0;
    static constexpr int kFingerSlots = 10;
    long long fingers_[kFingerSlots] = {};
    bool fingerUsed_[kFingerSlots] = {};
};

} // namespace Larkspur::Platform::Sdl
