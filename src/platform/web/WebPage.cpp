/*
 * Creates the WebGL 2 context on the canvas and passes the page's events on to the game. Open
 * makes the context current; Attach builds the input object and registers the html5.h callbacks,
 * which get the page back from their userData pointer. Mouse and touch positions are turned into
 * canvas coordinates with the placement that Layout last computed, so input and picture share one
 * geometry. A resize event only sets a flag, and the work waits for the next Layout call. The
 * callbacks use the input object unchecked, which holds because it exists before the first of them
 * is registered.
 */
#include "platform/web/WebPage.h"

#include "engine/input/InputSystem.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

// Whether the main pointer is a finger, the window's size and the canvas's place in it: plain DOM,
// which html5.h does not cover.
// clang-format off
EM_JS(int, larkspur_touch_first, (), { return matchMedia("(pointer: coarse)").matches ? 1 : 0; });
// In CSS pixels, not device pixels: Layout hands the size to PlaceCanvas together with the device
// pixel ratio.
EM_JS(double, larkspur_window_width, (), { return window.innerWidth; });
EM_JS(double, larkspur_window_height, (), { return window.innerHeight; });
// left and top move an element only if its CSS position is not static, so the page has to style
// the canvas that way.
EM_JS(void, larkspur_place_canvas, (double left, double top), {
    const canvas = document.getElementById("canvas");
    canvas.style.left = left + "px";
    canvas.style.top = top + "px";
});
// clang-format on

namespace Larkspur::Platform::Web {
namespace {

// A CSS selector for html5.h; larkspur_place_canvas finds the same element by its bare id, so the
// two must change together.
constexpr const char* CanvasTarget = "#canvas";

// Attach registers the callbacks with the page itself as userData, so the cast holds for as long
// as the listeners are there.
WebPage& PageOf(void* userData) {
    return *static_cast<WebPage*>(userData);
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* event, void* userData) {
    WebPage& page = PageOf(userData);
    page.Input()->MouseButton(event->button, true, page.ToCanvas(event->clientX, event->clientY));
    return EM_TRUE;
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* event, void* userData) {
    WebPage& page = PageOf(userData);
    page.Input()->MouseButton(event->button, false, page.ToCanvas(event->clientX, event->clientY));
    return EM_FALSE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* event, void* userData) {
    WebPage& page = PageOf(userData);
    page.Input()->MouseMove(page.ToCanvas(event->clientX, event->clientY));
    return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* userData) {
    // The DOM's delta modes are 0 for pixels, 1 for lines and 2 for pages, and WheelUnit must
    // number its values alike. A mode above 2 is read as 0.
    const auto unit = static_cast<WheelUnit>(event->deltaMode <= 2 ? event->deltaMode : 0);
    PageOf(userData).Input()->Wheel({static_cast<float>(event->deltaX), static_cast<float>(event->deltaY)},
                                    unit);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    WebPage& page = PageOf(userData);
    PageInput& input = *page.Input();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event lists the fingers resting on the canvas as well as those that caused it.
        // Without this check a second finger going down would start the first one again.
        if (!touch.isChanged) {
            continue;
        }
        const glm::vec2 at = page.ToCanvas(touch.clientX, touch.clientY);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input.TouchStart(touch.identifier, at);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input.TouchMove(touch.identifier, at);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            input.TouchEnd(touch.identifier, at);
            break;
        default:
            input.TouchCancel(touch.identifier);
            break;
        }
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* userData) {
    PageInput& input = *PageOf(userData).Input();
    if (event->ctrlKey || event->altKey || event->metaKey) {
        return EM_FALSE; // the browser's own shortcuts
    }
    // The result tells the browser whether the key was taken: true prevents its default action,
    // false leaves the key to the page.
    return type == EMSCRIPTEN_EVENT_KEYDOWN ? input.KeyDown(event->code, event->repeat != 0)
                                            : input.KeyUp(event->code);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* userData) {
    PageOf(userData).MarkResized();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    const WebPage::Handlers& handlers = PageOf(userData).GetHandlers();
    if (handlers.visibility) {
        handlers.visibility(!event->hidden);
    }
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* userData) {
    WebPage& page = PageOf(userData);
    const bool focused = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!focused) {
        // Once the window has lost the keyboard, the release of a held key goes elsewhere and the
        // key would seem to stay down.
        page.Input()->ReleaseKeys();
    }
    if (page.GetHandlers().focus) {
        page.GetHandlers().focus(focused);
    }
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void* userData) {
    if (const auto& lost = PageOf(userData).GetHandlers().contextLost) {
        lost();
    }
    return EM_TRUE; // the default would keep the context lost for good
}

EM_BOOL OnContextRestored(int, const void*, void* userData) {
    if (const auto& restored = PageOf(userData).GetHandlers().contextRestored) {
        restored();
    }
    return EM_TRUE;
}

const char* OnLeaving(int, const void*, void* userData) {
    const WebPage::Handlers& handlers = PageOf(userData).GetHandlers();
    if (handlers.leaving) {
        handlers.leaving();
    }
    return nullptr; // no question to the player
}

} // namespace

std::unique_ptr<WebPage> WebPage::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(CanvasTarget, &attributes);
    // Valid handles are positive; 0 and the negative result codes mean failure.
    if (context <= 0) {
        error = "the browser gave no WebGL 2 context";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        // No WebPage owns the context yet, so no destructor would free it.
        emscripten_webgl_destroy_context(context);
        error = "the WebGL 2 context could not be made current";
        return nullptr;
    }
    std::unique_ptr<WebPage> page(new WebPage());
    page->context_ = context;
    return page;
}

WebPage::~WebPage() {
    // The listeners hold a pointer to this page, so they go first. The call removes the program's
    // other html5.h listeners too, not just those from Attach.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void WebPage::Attach(Engine::InputSystem& input, Handlers handlers) {
    input_ = std::make_unique<PageInput>(input, larkspur_touch_first() != 0);
    // Layout may have run before there was an input object, so the placement known so far is
    // passed on here; later ones come from Layout itself.
    input_->SetCanvas(placement_.size, placement_.pixels);
    handlers_ = std::move(handlers);
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(CanvasTarget, this, EM_TRUE, OnMouseDown);
    emscripten_set_mouseup_callback(window, this, EM_TRUE, OnMouseUp);
    emscripten_set_mousemove_callback(window, this, EM_TRUE, OnMouseMove);
    emscripten_set_wheel_callback(CanvasTarget, this, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(CanvasTarget, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(window, this, EM_TRUE, OnKey);
    emscripten_set_resize_callback(window, this, EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_focus_callback(window, this, EM_FALSE, OnFocus);
    emscripten_set_blur_callback(window, this, EM_FALSE, OnFocus);
    emscripten_set_beforeunload_callback(this, OnLeaving);
    emscripten_set_webglcontextlost_callback(CanvasTarget, this, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(CanvasTarget, this, EM_FALSE, OnContextRestored);
    resized_ = true;
}

bool WebPage::Layout() {
    if (!resized_) {
        return false;
    }
    resized_ = false;
    const CanvasPlacement placement = PlaceCanvas(
        {static_cast<float>(larkspur_window_width()), static_cast<float>(larkspur_window_height())},
        static_cast<float>(emscripten_get_device_pixel_ratio()));
    // Taken before placement_ is overwritten. A canvas that only moved is still placed again
    // below, but the caller gets false because the drawing buffer kept its size.
    const bool resized = placement.pixels != placement_.pixels;
    if (placement == placement_ && !resized) {
        return false;
    }
    placement_ = placement;
    emscripten_set_canvas_element_size(CanvasTarget, placement.pixels.x, placement.pixels.y);
    emscripten_set_element_css_size(CanvasTarget, placement.size.x, placement.size.y);
    larkspur_place_canvas(placement.offset.x, placement.offset.y);
    if (input_) {
        input_->SetCanvas(placement.size, placement.pixels);
    }
    return resized;
}

bool WebPage::Hidden() const {
    EmscriptenVisibilityChangeEvent status{};
    // If the browser cannot tell, the page counts as visible.
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

bool WebPage::ContextLost() const {
    return emscripten_is_webgl_context_lost(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_)) != 0;
}

PageKeys WebPage::TakeKeys() {
    return input_ ? input_->TakeKeys() : PageKeys{};
}

bool WebPage::SkipFrame(double nowMs) {
    if (targetFrameRate_ <= 0) {
        lastFrameMs_ = nowMs;
        return false;
    }
    // A tenth of a frame's slack: the display's frames come a little early or late.
    const double interval = 1000.0 / targetFrameRate_;
    // At a target of 30 the interval is 33.3 ms and the limit 30 ms: on a 60 Hz display the frame
    // 16.7 ms after the last played one is skipped and the one at 33.3 ms is played. A skipped
    // frame leaves lastFrameMs_ alone, so the wait adds up. The first frame has no predecessor and
    // is played.
    if (lastFrameMs_ > 0 && nowMs - lastFrameMs_ < interval * 0.9) {
        return true;
    }
    lastFrameMs_ = nowMs;
    return false;
}

glm::vec2 WebPage::ToCanvas(long clientX, long clientY) const {
    // With the canvas 100 px from the window's left edge, clientX 150 becomes 50. Moves are heard
    // in the whole window, so the result can be negative or lie beyond the canvas.
    return glm::vec2(static_cast<float>(clientX), static_cast<float>(clientY)) - placement_.offset;
}

} // namespace Larkspur::Platform::Web
