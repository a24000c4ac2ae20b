// Builds a hierarchy of objects to instantiate (from content or from code).
#pragma once

namespace Engine {

class SceneObject;
class World;

class Template {
public:
    virtual ~Template() = default;
    // Builds the hierarchy under parent with its root inactive, and returns the root; active is set
    // to whether the root should be active once placed.
    virtual SceneObject& Build(World& world, SceneObject* parent, bool& active) const = 0;
};

} // namespace Engine
