// A stand-in for the user-interface event system: one panel, a rectangle of the screen, whose object
// lies on the given layer. It is the input system's current raycaster while enabled.
#pragma once

#include "engine/World.h"
#include "engine/input/InputSystem.h"

#include <glm/glm.hpp>

namespace Larkspur::Testing {

class FakeUiRaycaster : public Engine::Component, public Engine::IUiRaycaster {
public:
    glm::vec2 min{0, 0};
    glm::vec2 max{0, 0};

    void RaycastAll(const glm::vec2& position, std::vector<Engine::UiRaycastResult>& results) override {
        if (glm::all(glm::greaterThanEqual(position, min)) && glm::all(glm::lessThanEqual(position, max))) {
            results.push_back({Engine::Ref<Engine::SceneObject>(&GetSceneObject()), 0});
        }
    }

protected:
    void OnEnable() override { GetWorld().GetSystem<Engine::InputSystem>().SetUiRaycaster(this); }
    void OnDisable() override { GetWorld().GetSystem<Engine::InputSystem>().SetUiRaycaster(nullptr); }
};

// A panel over the rectangle on the given layer (5 is the user-interface layer).
inline FakeUiRaycaster& AddUiPanel(Engine::World& world, glm::vec2 min, glm::vec2 max, int layer = 5) {
    Engine::SceneObject& object = world.CreateObject("Panel");
    object.SetLayer(layer);
    auto& panel = object.AddComponent<FakeUiRaycaster>();
    panel.min = min;
    panel.max = max;
    return panel;
}

} // namespace Larkspur::Testing
