/*
 * Presses a button by posting mouse input and following it over several frames. Click first checks
 * that the pointer would really reach the button, then posts the move and the press together and
 * leaves Idle. Update advances one stage per call, posts the release and at last runs the
 * completion. Both work on stage_, so Click is refused until Update has come back to Idle.
 */
#include "app/InterfaceClicker.h"

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace Larkspur::App {
namespace {

// Whether the object is the button's or lies inside it (its label, its icon).
bool IsWithin(const Engine::SceneObject* object, const Engine::SceneObject& button) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &button) {
            return true;
        }
    }
    return false;
}

} // namespace

bool InterfaceClicker::Click(const Engine::UI::Button& button, std::function<void()> completed) {
    if (Busy() || !button.IsActiveAndEnabled()) {
        return false;
    }
    const auto* rect = button.GetComponent<Engine::UI::RectTransform>();
    const auto* canvas = button.GetComponentInParent<Engine::UI::Canvas>();
    if (rect == nullptr || canvas == nullptr) {
        return false;
    }
    auto& ui = world_.GetSystem<Engine::UI::UiSystem>();
    if (ui.CurrentEventSystem() == nullptr) {
        return false;
    }
    // A view shown this frame has not been laid out yet.
    ui.UpdateLayout();
    glm::vec2 screen{0, 0};
    const glm::vec2 size = ui.ScreenSize();
    // The screen's far edges are outside: at a width of 540, x may be anything from 0 to just
    // below 540.
    if (!canvas->CanvasToScreenPoint(rect->CanvasBounds().Center(), screen) || screen.x < 0 || screen.y < 0 ||
        screen.x >= size.x || screen.y >= size.y) {
        return false;
    }
    std::vector<Engine::UiRaycastResult> hits;
    ui.RaycastAll(screen, hits);
    // Only the first hit counts. The button's own label or icon may be that hit, since a press on
    // a child still belongs to the button.
    if (hits.empty() || !IsWithin(hits.front().sceneObject.Get(), button.GetSceneObject())) {
        return false;
    }
    auto& input = world_.GetSystem<Engine::InputSystem>();
    input.PostMouseMove(screen);
    input.PostMouseButton(0, true);
    stage_ = Stage::Moving;
    completed_ = std::move(completed);
    return true;
}

void InterfaceClicker::Update() {
    switch (stage_) {
    case Stage::Idle:
        return;
    case Stage::Moving:
        // The input takes a move and a press posted together in two frames: the press waits.
        stage_ = Stage::Pressed;
        return;
    case Stage::Pressed:
        world_.GetSystem<Engine::InputSystem>().PostMouseButton(0, false);
        stage_ = Stage::Released;
        return;
    case Stage::Released: {
        // Idle is set and the callback moved out before it runs, so that it may start the next
        // click itself. Clearing completed_ afterwards would wipe out the callback of that new
        // click.
        stage_ = Stage::Idle;
        auto completed = std::move(completed_);
        completed_ = nullptr;
        if (completed) {
            completed();
        }
        return;
    }
    }
}

} // namespace Larkspur::App
