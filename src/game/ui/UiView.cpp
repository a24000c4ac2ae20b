#include "game/ui/UiView.h"

#include "engine/scene/SceneObject.h"
#include "game/ui/UiViewRegistry.h"

namespace Larkspur::UI {

void UiView::Show(bool /*skipAnimations*/) {
    GetSceneObject().SetActive(true);
}

void UiView::Hide(bool /*skipAnimations*/) {
    GetSceneObject().SetActive(false);
}

void UiView::OnEnable() {
    if (viewRegistry == nullptr) {
        viewRegistry = UiViewRegistry::GetInstance();
    }
    if (viewRegistry != nullptr) {
        viewRegistry->RegisterEntity(this);
    }
    OnViewEnabled();
}

void UiView::OnDisable() {
    OnViewDisabled();
    // The registry may already be gone when the World is torn down.
    if (viewRegistry != nullptr && UiViewRegistry::Exists() &&
        UiViewRegistry::GetInstance() == viewRegistry) {
        viewRegistry->UnregisterEntity(this);
    }
}

} // namespace Larkspur::UI
