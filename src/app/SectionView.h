// Putting the rail camera in front of a market section (or a point of it), as the number keys and
// the autoplayer do.
#pragma once

#include "engine/input/InputSystem.h"

#include <array>
#include <glm/glm.hpp>
#include <string_view>
#include <utility>

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Larkspur::CameraControl {
class RailCameraController;
}

namespace Larkspur::App {

// The sections the number keys show, in the market's order, in the window and on the web page.
inline constexpr std::array<std::pair<Engine::Key, const char*>, 4> SectionKeys{
    {{Engine::Key::Digit1, "greengrocer"},
     {Engine::Key::Digit2, "bakery"},
     {Engine::Key::Digit3, "electronics"},
     {Engine::Key::Digit4, "foodcourt"}}};

// The root object of the market section of that name ("Market/" + name holding a MarketSection);
// null for any other name, a path among them.
Engine::SceneObject* FindMarketSection(const Engine::World& world, std::string_view name);

// The rail camera of the scene's main camera; null when there is none.
CameraControl::RailCameraController* FindRailCamera(const Engine::World& world);

// Moves the camera so that the section whose root object is given lies in view: along the rail
// when the rail reaches that far, held past its end otherwise (a locked section). False when the
// scene's camera has no rail.
bool ViewSectionObject(Engine::World& world, const Engine::SceneObject& sectionRoot);
// The same for any point of the market floor (a button over an object at a section's side). With
// holdPastEnds false the camera stays on its rail, at the rail's point nearest to that view, as a
// player's drag leaves it.
bool ViewPoint(Engine::World& world, const glm::vec3& point, bool holdPastEnds = true);

} // namespace Larkspur::App
