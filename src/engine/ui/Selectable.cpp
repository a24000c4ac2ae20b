#include "engine/ui/Selectable.h"

#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllowInteraction(GetSceneObject());
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    }
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    if (IsInteractable()) {
        pressed_ = true;
        ApplyTint();
    }
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    if (ui_ == nullptr) {
        ui_ = &GetWorld().GetSystem<UiSystem>();
    }
    // Walking up to every canvas group is the cost of a tint; one nobody sees is not worth it.
    if (ui_->BuildsDrawData()) {
        ApplyTint();
    }
}

void Selectable::ApplyTint() {
    if (Graphic* graphic = targetGraphic.Get()) {
        graphic->SetStateTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
    }
}

} // namespace Engine::UI
