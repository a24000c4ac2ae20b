/*
 * Turns pointer clicks into notifications for buttons and into state flips for toggles, both gated
 * on being active and interactable. Toggle changes, from a click or from code, go through SetIsOn,
 * which keeps the graphic in step with isOn.
 */
#include "engine/ui/Button.h"

#include "engine/content/TypeDescription.h"

namespace Engine::UI {

void Button::Describe(Content::TypeDescription<Button>& d) {
    d.Base<Selectable>();
    d.Field("onClick", &Button::onClick);
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    Press();
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    // Counted before the callbacks run, so a handler that reads ClickCount already sees this
    // click.
    ++clicks_;
    onClick.Invoke();
    Clicked.Raise();
}

void Toggle::Describe(Content::TypeDescription<Toggle>& d) {
    d.Base<Selectable>();
    d.Field("isOn", &Toggle::isOn);
    d.Field("graphic", &Toggle::graphic);
}

void Toggle::Start() {
    // Shows the authored isOn without raising ValueChanged.
    ShowGraphic();
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (isOn == value) {
        return;
    }
    isOn = value;
    ShowGraphic();
    if (notify) {
        ValueChanged.Raise(isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!isOn);
    }
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic.Get()) {
        check->SetEnabled(isOn);
    }
}

} // namespace Engine::UI
