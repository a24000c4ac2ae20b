// A game World started from tests/testdata/ui-views: the game's services, a screen canvas with the
// event system, a view manager that knows the level and cash-desk views by template, and the input
// processor with its touch input. Helpers make elements on the canvas and drive real pointers
// through the input system. The screen is 1080 x 1920, so canvas units are screen pixels (y up).
#pragma once

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace Larkspur::UI::Testing {

class UiGameFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60;

    UiGameFixture() {
        game.BuildGame("ui-views");
        canvasObject = World().FindObject("UI");
        viewsObject = World().FindObject("UI/Views");
        input().SetMobilePlatform(true);
        Step();
    }

    Engine::World& World() { return game.World(); }
    Engine::InputSystem& input() { return World().GetSystem<Engine::InputSystem>(); }
    void Step(int frames = 1) { game.Step(Frame, frames); }

    // An element of the given size centred at a canvas point.
    Engine::UI::RectTransform& Element(const std::string& name, const glm::vec2& center,
                                       const glm::vec2& size, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = World().CreateObject(name, parent ? parent : canvasObject);
        auto& rect = object.AddComponent<Engine::UI::RectTransform>();
        rect.SetAnchors(glm::vec2(0));
        rect.pivot = glm::vec2(0.5f);
        rect.anchoredPosition = center;
        rect.sizeDelta = size;
        return rect;
    }
    template <class TButton = Engine::UI::Button>
    TButton& MakeButton(const std::string& name, const glm::vec2& center,
                        const glm::vec2& size = {400, 200}) {
        auto& rect = Element(name, center, size);
        rect.GetSceneObject().AddComponent<Engine::UI::Image>();
        return rect.GetSceneObject().template AddComponent<TButton>();
    }
    Engine::UI::Text& MakeLabel(const std::string& name) {
        auto& rect = Element(name, {0, 0}, {10, 10});
        return rect.GetSceneObject().AddComponent<Engine::UI::Text>();
    }

    // Finger 0 pressed at a point, moved through the given points a frame each, then lifted.
    void Touch(const glm::vec2& press, std::initializer_list<glm::vec2> moves = {}) {
        input().PostTouchDown(0, press);
        Step();
        glm::vec2 last = press;
        for (const glm::vec2& move : moves) {
            input().PostTouchMove(0, move);
            Step();
            last = move;
        }
        input().PostTouchUp(0, last);
        Step();
    }
    void Tap(const glm::vec2& at) { Touch(at); }

    Larkspur::Testing::GameWorld game;
    Engine::SceneObject* canvasObject = nullptr;
    Engine::SceneObject* viewsObject = nullptr;
};

} // namespace Larkspur::UI::Testing
