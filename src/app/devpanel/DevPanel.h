// DevPanel: the developers' panel of the desktop window, drawn with Dear ImGui over the game when
// the game runs with --dev. F1 shows and hides it (it starts shown). What it shows and does is
// DevPanelView's; this is the window's side: the ImGui context, Debian's SDL2 input backend and the
// GL ES renderer.
//
// Input: the window hands it every event first (SdlWindow::SetEventFilter); it keeps the pointer
// while the pointer is over the panel (or a press began there) and the keys while a field of it
// has the keyboard, so those never reach the game.
#pragma once

#include <memory>
#include <string>

union SDL_Event;

namespace Engine {
class World;
}
namespace Larkspur::Platform::Sdl {
class SdlWindow;
}

namespace Larkspur::App::DevPanel {

class DevPanelView;
class ImGuiGlRenderer;

class DevPanel {
public:
    // Null with error set when ImGui or its renderer could not start. The window's GL context must
    // be current.
    static std::unique_ptr<DevPanel> Create(Platform::Sdl::SdlWindow& window, Engine::World& world,
                                            std::string& error);
    ~DevPanel();
    DevPanel(const DevPanel&) = delete;
    DevPanel& operator=(const DevPanel&) = delete;

    // True when the panel takes the event (see above); F1 is always its own.
    bool HandleEvent(const SDL_Event& event);
    // Builds this frame's panel from the World and draws it into the current framebuffer.
    void Draw();

private:
    DevPanel();

    std::unique_ptr<ImGuiGlRenderer> renderer_;
    std::unique_ptr<DevPanelView> view_;
    bool backendStarted_ = false;
};

} // namespace Larkspur::App::DevPanel
