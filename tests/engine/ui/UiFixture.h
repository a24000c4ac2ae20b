// A small headless interface for the UI tests: a World with a screen canvas, an event system, the
// game's fonts, helpers that make elements and drive pointers through the input system.
#pragma once

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace UiTests {

inline std::shared_ptr<Engine::UI::Font> LoadUiFont() {
    static std::shared_ptr<Engine::UI::Font> font = [] {
        std::string error;
        auto loaded = Engine::UI::Font::Load({std::string(LARKSPUR_CONTENT_DIR) + "/fonts/Quicksand-Bold.ttf",
                                              std::string(LARKSPUR_CONTENT_DIR) + "/fonts/DejaVuSans.ttf"},
                                             error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return font;
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        ui.SetDefaultFont(LoadUiFont());
        canvasObject.AddComponent<Engine::UI::RectTransform>();
        canvas = &canvasObject.AddComponent<Engine::UI::Canvas>();
        eventSystem = &world.CreateObject("EventSystem").AddComponent<Engine::UI::EventSystem>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0f / 60);
        }
    }

    // An element of the given size anchored (with its pivot) at a point of its parent.
    Engine::UI::RectTransform& Element(const std::string& name, Engine::SceneObject* parent,
                                       const glm::vec2& anchor, const glm::vec2& position,
                                       const glm::vec2& size) {
        Engine::SceneObject& object = world.CreateObject(name, parent ? parent : &canvasObject);
        auto& rect = object.AddComponent<Engine::UI::RectTransform>();
        rect.SetAnchors(anchor);
        rect.pivot = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    Engine::UI::Button& MakeButton(const std::string& name, Engine::SceneObject* parent,
                                   const glm::vec2& center, const glm::vec2& size) {
        auto& rect = Element(name, parent, glm::vec2(0), center - size * 0.5f, size);
        rect.GetSceneObject().AddComponent<Engine::UI::Image>();
        return rect.GetSceneObject().AddComponent<Engine::UI::Button>();
    }

    // A mouse click: move there, press, (optionally move to release), release; a frame each.
    void Click(const glm::vec2& press, const glm::vec2& release) {
        input.PostMouseMove(press);
        Step();
        input.PostMouseButton(0, true);
        Step();
        if (release != press) {
            input.PostMouseMove(release);
            Step();
        }
        input.PostMouseButton(0, false);
        Step();
    }
    void Click(const glm::vec2& at) { Click(at, at); }

    // A finger pressed at a point, moved through the given points a frame each, then lifted.
    void Touch(const glm::vec2& press, std::initializer_list<glm::vec2> moves) {
        input.PostTouchDown(0, press);
        Step();
        glm::vec2 last = press;
        for (const glm::vec2& move : moves) {
            input.PostTouchMove(0, move);
            Step();
            last = move;
        }
        input.PostTouchUp(0, last);
        Step();
    }

    Engine::World world;
    Engine::InputSystem& input = world.GetSystem<Engine::InputSystem>();
    Engine::UI::UiSystem& ui = world.GetSystem<Engine::UI::UiSystem>();
    Engine::SceneObject& canvasObject = world.CreateObject("Canvas");
    Engine::UI::Canvas* canvas = nullptr;
    Engine::UI::EventSystem* eventSystem = nullptr;
};

} // namespace UiTests
