// NavMeshSource: the geometry a navigation mesh is built from, in world space. Floors are boxes
// whose top face is walkable; obstacles are boxes cut out of the floors below them. Both turn only
// about the vertical axis (a market's floors are level and its shelves stand upright), which keeps
// the description small enough to write by hand in tests and to gather from the scene.
//
// A floor of zero height is a quad at position.y. Floors may overlap (a corridor laid over the edge
// of a room joins the two). An obstacle blocks every floor surface whose walking clearance it
// reaches into: a box hanging higher than the agent's height above a floor leaves that floor open.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

struct WalkableArea {
    glm::vec3 position{0.0f}; // centre of the box
    glm::vec3 size{1.0f, 0.0f, 1.0f};
    float yawDegrees = 0.0f; // turn about +Y, as Transform's euler angle y
};

struct Obstacle {
    glm::vec3 position{0.0f}; // centre of the box
    glm::vec3 size{1.0f};
    float yawDegrees = 0.0f;
};

struct NavMeshSource {
    std::vector<WalkableArea> floors;
    std::vector<Obstacle> obstacles;
};

} // namespace Engine
