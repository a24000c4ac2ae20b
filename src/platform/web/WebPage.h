// WebPage: the browser page the game plays in: the WebGL 2 context on its canvas (the same OpenGL ES
// 3.0 calls and GLSL ES 3.00 shaders as the desktop; WebGL 2 is OpenGL ES 3.0), the canvas laid out
// in the window (PageLayout), and the page's events through emscripten's html5.h:
// - mouse presses on the canvas, and its moves and releases anywhere in the window, so that a drag
//   that leaves the canvas still ends; the wheel over the canvas;
// - touches on the canvas (kept from the browser, which would otherwise scroll, zoom or make mouse
//   events of them);
// - the game's keys anywhere in the page (kept from the browser: the arrows would scroll it);
// - window resizes (the canvas is laid out again before the next frame);
// - the tab hidden or shown, the window's focus, and the page being left, handed to the handlers at
//   once: a hidden page gets no frames, so whatever must happen then (the game saving) cannot wait
//   for one;
// - the canvas's WebGL context lost (a GPU reset, too many contexts, a phone's tab in the
//   background) and restored: the loss is kept from the browser's default, which would never give
//   the context back. Every GL object made before the loss is gone with it, and calls on a lost
//   context do nothing.
// Built for the browser only (emscripten).
#pragma once

#include "engine/platform/IDeviceDisplay.h"
#include "platform/web/PageInput.h"
#include "platform/web/PageLayout.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class InputSystem;
}

namespace Larkspur::Platform::Web {

class WebPage final : public Engine::IDeviceDisplay {
public:
    struct Handlers {
        // The tab was hidden (false) or shown again (true).
        std::function<void(bool visible)> visibility;
        // The window lost (false) or regained (true) the keyboard.
        std::function<void(bool focused)> focus;
        // The page is being left (closed, reloaded, navigated away).
        std::function<void()> leaving;
        // The WebGL context was lost, or given back (without any of the objects made in it).
        std::function<void()> contextLost;
        std::function<void()> contextRestored;
    };

    // The canvas is the page's element with the id "canvas". Null with error set when it has no
    // WebGL 2 context to give.
    static std::unique_ptr<WebPage> Open(std::string& error);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // From now on the page's pointer and keys go to input, and its changes to the handlers.
    void Attach(Engine::InputSystem& input, Handlers handlers);

    // Lays the canvas out again when the window changed since the last call (and at the first);
    // true when the drawing buffer changed size.
    bool Layout();
    glm::ivec2 DrawableSize() const { return placement_.pixels; }
    const CanvasPlacement& Placement() const { return placement_; }
    bool Hidden() const;
    bool ContextLost() const;
    // Home and End pressed since the last call, and the scroll keys held now.
    PageKeys TakeKeys();

    // The browser paces the frames to the display; a lower target is kept by skipping frames in the
    // page's loop (see SkipFrame). The page cannot keep the screen on: the timeout is only kept.
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    int TargetFrameRate() const override { return targetFrameRate_; }
    void SetSleepTimeout(int timeout) override { sleepTimeout_ = timeout; }
    int SleepTimeout() const override { return sleepTimeout_; }
    // Whether a frame the display offers at nowMs comes too early for the target frame rate.
    bool SkipFrame(double nowMs);

    // For the event callbacks.
    PageInput* Input() { return input_.get(); }
    const Handlers& GetHandlers() const { return handlers_; }
    void MarkResized() { resized_ = true; }
    glm::vec2 ToCanvas(long clientX, long clientY) const;

private:
    WebPage() = default;

    std::intptr_t context_ = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    CanvasPlacement placement_;
    bool resized_ = true;
    std::unique_ptr<PageInput> input_;
    Handlers handlers_;
    int targetFrameRate_ = 0;
    int sleepTimeout_ = SleepTimeoutNever;
    double lastFrameMs_ = 0;
};

} // namespace Larkspur::Platform::Web
