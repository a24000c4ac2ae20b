// Locators: scene markers that give positions to walk to or spawn at.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Larkspur {

class Locator : public Engine::Component {
public:
    virtual glm::vec3 GetRandomPosition() = 0;
    virtual glm::vec3 GetNearestPosition(const glm::vec3& position) = 0;
};

// The locator's own world position, whatever is asked.
class PointLocator : public Locator {
public:
    static void Describe(Engine::Content::TypeDescription<PointLocator>&) {}

    glm::vec3 GetRandomPosition() override;
    glm::vec3 GetNearestPosition(const glm::vec3& position) override;
};

// A segment between two marker objects; a missing end makes the locator a point at the other end
// (or at its own position when both are missing).
class LineLocator : public Locator {
public:
    static void Describe(Engine::Content::TypeDescription<LineLocator>& d);

    Engine::Ref<Engine::SceneObject> pointA;
    Engine::Ref<Engine::SceneObject> pointB;
    glm::vec4 color{0.0f, 1.0f, 1.0f, 1.0f}; // drawn by authoring tools

    glm::vec3 GetRandomPosition() override;
    glm::vec3 GetNearestPosition(const glm::vec3& position) override;

private:
    glm::vec3 EndA() const;
    glm::vec3 EndB() const;
};

} // namespace Larkspur
