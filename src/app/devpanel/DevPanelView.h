// DevPanelView: what the developers' panel shows and does, as Dear ImGui calls on the current ImGui
// context, with no window or renderer of its own (DevPanel gives it both), so it can be driven
// headless.
//
// The testers' shortcuts of the scene's debug actions: add 1, 5 or 10 levels; add $1K, $1M or $1B,
// or the growing amount, whose next value the button shows as the action reports it; unlock every
// section. The services' state: money, level and its progress, each section (open or locked, the
// level it needs) with its open desks, the boosters' multipliers and the running boosters, the play
// times. The World's time scale, in the range of the HUD's time-scale slider when there is one.
// Everything it does goes through the components and services the game has: it holds no game
// logic of its own.
#pragma once

#include <string>

namespace Engine {
class World;
}

namespace Larkspur::App::DevPanel {

class DevPanelView {
public:
    static constexpr const char* Title = "Developer (F1 hides)";

    // Binds the money action's label (the next growing amount) for as long as the view lives.
    explicit DevPanelView(Engine::World& world);
    ~DevPanelView();
    DevPanelView(const DevPanelView&) = delete;
    DevPanelView& operator=(const DevPanelView&) = delete;

    // The panel's window for this ImGui frame, when visible; its close button hides it.
    void Build();

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    const std::string& NextGrowingAmount() const { return nextGrowingAmount_; }

private:
    void DebugActions();
    void ServicesState();
    void TimeScale();

    Engine::World& world_;
    bool visible_ = true;
    std::string nextGrowingAmount_;
};

} // namespace Larkspur::App::DevPanel
