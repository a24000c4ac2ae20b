// Selectable: the base of the interface's controls (Button, Toggle, Slider): whether it takes
// presses (interactable, and every CanvasGroup above it interactable), and the colour tint of its
// target graphic for the normal, pressed and disabled looks. The tint follows the state in every
// frame in which the interface is drawn (its UiSystem builds draw data); a world that draws no
// interface tints only on presses and releases.
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class UiSystem;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    template <class Self> static void Describe(Content::TypeDescription<Self>& d);

    bool interactable = true;
    // The graphic tinted by the state; the graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // interactable, and not inside a group that turns interaction off.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyTint();
    bool pressed_ = false;
    // The world's interface system, found in the first LateUpdate (it lives as long as the world).
    const UiSystem* ui_ = nullptr;
};

} // namespace Engine::UI

#include "engine/content/TypeDescription.h"

namespace Engine::UI {
template <class Self> void Selectable::Describe(Content::TypeDescription<Self>& d) {
    d.Field("interactable", &Selectable::interactable);
    d.Field("targetGraphic", &Selectable::targetGraphic);
    d.Field("normalColor", &Selectable::normalColor);
    d.Field("pressedColor", &Selectable::pressedColor);
    d.Field("disabledColor", &Selectable::disabledColor);
}
} // namespace Engine::UI
