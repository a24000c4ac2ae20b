// Button: a control that reports clicks. A click (press and release over the button, see
// EventSystem) on an active, interactable button runs the authored onClick calls, then raises
// Clicked for code. Subclasses decide differently whether a click counts by overriding
// OnPointerClick and calling Press() when it does.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Content::TypeDescription<Button>& d);

    Content::CallbackList onClick;
    Event<> Clicked;

    void OnPointerClick(PointerEventData& eventData) override;
    // Runs the click as if the button had been clicked (when active and interactable).
    void Press();
    int ClickCount() const { return clicks_; }

private:
    int clicks_ = 0;
};

// Toggle: a control with an on and an off state; a click flips it. The graphic (a check mark) is
// drawn only while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Content::TypeDescription<Toggle>& d);

    bool isOn = false;
    Ref<Graphic> graphic;
    Event<bool> ValueChanged;

    bool IsOn() const { return isOn; }
    // Raises ValueChanged when the state changes and notify is true.
    void SetIsOn(bool value, bool notify = true);
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void ShowGraphic();
};

} // namespace Engine::UI
