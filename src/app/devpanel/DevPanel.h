// DevPanel: the developers' panel of the desktop window, drawn with Dear ImGui over the game when
// the game runs with --dev. F1 shows and hides it (it starts shown).
//
// It offers the testers' shortcuts of the scene's debug actions (add levels, add money, a fixed
// amount or the growing one, unlock every section), shows the services' state (money, level and
// its progress, each section with its desks, the boosters, the play times) and sets the World's
// time scale. Everything it does goes through the components and services the game already has;
// it holds no game logic of its own.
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

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

private:
    DevPanel(Platform::Sdl::SdlWindow& window, Engine::World& world);
    void Build();
    void DebugActions();
    void ServicesState();
    void TimeScale();

    Platform::Sdl::SdlWindow& window_;
    Engine::World& world_;
    std::unique_ptr<ImGuiGlRenderer> renderer_;
    bool visible_ = true;
    bool backendStarted_ = false;
    // What the growing money shortcut adds next, as the action shows it.
    std::string nextGrowingAmount_;
};

} // namespace Larkspur::App::DevPanel
