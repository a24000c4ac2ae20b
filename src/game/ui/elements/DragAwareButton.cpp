/*
 * Drops the click that ends a drag, so scrolling across a button does not press it. While enabled
 * it follows the game's touch input, adding up the distance dragged since the press, and
 * OnPointerClick weighs that sum against the event system's drag threshold.
 */
#include "game/ui/elements/DragAwareButton.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/input/InputProcessor.h"

namespace Larkspur::UI::Elements {

void DragAwareButton::Describe(Engine::Content::TypeDescription<DragAwareButton>& d) {
    d.Base<Engine::UI::Button>();
}

void DragAwareButton::Awake() {
    Button::Awake();
    // Outside play touchInput stays null, and the control behaves as a plain Button.
    if (!GetWorld().IsPlaying()) {
        return;
    }
    inputProcessor = InputProcessing::InputProcessor::GetInstance();
    touchInput = inputProcessor != nullptr ? inputProcessor->TouchInput() : nullptr;
}

void DragAwareButton::OnEnable() {
    Button::OnEnable();
    if (touchInput == nullptr || !GetWorld().IsPlaying()) {
        return;
    }
    touchSubscriptions += touchInput->PointerDown().Subscribe([this](glm::vec2, int pointerId) {
        if (pointerId == 0) {
            dragging = true;
            accumulatedDrag = 0;
            // No frame has this number, so an earlier release cannot count for the new press.
            releaseFrame = -1;
        }
    });
    touchSubscriptions += touchInput->PointerUp().Subscribe([this](glm::vec2, int pointerId) {
        if (pointerId == 0) {
            if (dragging) {
                // The click may arrive after this handler has cleared dragging; the frame number
                // still links it to the drag.
                releaseFrame = GetWorld().GetTime().FrameCount();
            }
            dragging = false;
        }
    });
    touchSubscriptions += touchInput->PointerDrag().Subscribe([this](glm::vec2 from, glm::vec2 to, int) {
        const glm::vec2 scale =
            inputProcessor != nullptr ? inputProcessor->ScreenScaleFactor() : glm::vec2(1);
        // Sums path length, not displacement: 30 out and 30 back counts as 60.
        accumulatedDrag += glm::length((to - from) * scale);
    });
}

void DragAwareButton::OnDisable() {
    // The handlers capture this, so they must not outlast the enabled state.
    touchSubscriptions.Dispose();
    Button::OnDisable();
}

void DragAwareButton::OnPointerClick(Engine::UI::PointerEventData& eventData) {
    const Engine::UI::EventSystem* eventSystem =
        GetWorld().GetSystem<Engine::UI::UiSystem>().CurrentEventSystem();
    const float threshold =
        eventSystem != nullptr ? static_cast<float>(eventSystem->pixelDragThreshold) : 0.0f;
    const bool releasedThisFrame = releaseFrame == GetWorld().GetTime().FrameCount();
    // With a threshold of 10, moves of 6 and 5 make 11 and the click is dropped; a total of 4
    // passes. In later frames the old sum is ignored.
    if ((dragging || releasedThisFrame) && accumulatedDrag >= threshold) {
        return;
    }
    Button::OnPointerClick(eventData);
}

} // namespace Larkspur::UI::Elements
