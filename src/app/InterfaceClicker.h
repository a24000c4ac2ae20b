// InterfaceClicker: clicks a button as a player's mouse would, through the input
// system, so the event system routes a real press and release to whatever lies topmost there. A click
// takes three frames: the pointer moves over the button's centre, presses, then releases. The
// completion runs in the frame after the release, whether the click landed or not; the caller
// checks what it expected to change.
#pragma once

#include <functional>
#include <glm/glm.hpp>

namespace Engine {
class World;
namespace UI {
class Button;
}
} // namespace Engine

namespace Larkspur::App {

class InterfaceClicker {
public:
    explicit InterfaceClicker(Engine::World& world) : world_(world) {}

    bool Busy() const { return stage_ != Stage::Idle; }
    // Starts a click on the button's centre, on a screen canvas or on a world canvas seen through its
    // camera; false (and nothing posted) when a click is running, or the button is not active, or its
    // centre is off the screen, or something else lies over it.
    bool Click(const Engine::UI::Button& button, std::function<void()> completed);
    // Call once a frame, after World::Step.
    void Update();

private:
    enum class Stage { Idle, Moving, Pressed, Released };

    Engine::World& world_;
    Stage stage_ = Stage::Idle;
    std::function<void()> completed_;
};

} // namespace Larkspur::App
