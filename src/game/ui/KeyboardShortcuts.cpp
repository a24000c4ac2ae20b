/*
 * Polls three keys once per frame and turns them into calls on the views and buttons. The checks
 * are independent, so keys pressed in the same frame all act, in the order Esc, L, Space.
 */
#include "game/ui/KeyboardShortcuts.h"

#include "engine/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/UiViewRegistry.h"
#include "game/ui/presenters/UiBoosterButtonPresenter.h"
#include "game/ui/views/UpgradeLevelView.h"

namespace Larkspur::UI {

void KeyboardShortcuts::Update() {
    const auto& input = GetWorld().GetSystem<Engine::InputSystem>();
    if (input.GetKeyDown(Engine::Key::Escape)) {
        UiViewRegistry* registry = UiViewRegistry::GetInstance();
        // The emptiness check must come first: back() on an empty list is undefined.
        if (registry && !registry->Entities().empty()) {
            // Hiding disables the view, which unregisters it, so the next Esc reaches the view
            // enabled before it.
            registry->Entities().back()->Hide(false);
        }
    }
    if (input.GetKeyDown(Engine::Key::L)) {
        UiViewManager* manager = UiViewManager::GetInstance();
        if (auto* view = manager ? manager->GetView<Views::UpgradeLevelView>() : nullptr) {
            view->Show(false);
        }
    }
    if (input.GetKeyDown(Engine::Key::Space)) {
        for (const auto* presenter : GetWorld().FindObjectsOfType<Presenters::UiBoosterButtonPresenter>()) {
            if (Engine::UI::Button* button = presenter->OfferedButton()) {
                button->Press();
                // One press of Space takes one booster at most.
                break;
            }
        }
    }
}

} // namespace Larkspur::UI
