#include "game/ui/KeyboardShortcuts.h"

#include "engine/input/InputSystem.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/UiViewRegistry.h"
#include "game/ui/views/UpgradeLevelView.h"

namespace Larkspur::UI {

void KeyboardShortcuts::Update() {
    const auto& input = GetWorld().GetSystem<Engine::InputSystem>();
    if (input.GetKeyDown(Engine::Key::Escape)) {
        UiViewRegistry* registry = UiViewRegistry::GetInstance();
        if (registry && !registry->Entities().empty()) {
            registry->Entities().back()->Hide(false);
        }
    }
    if (input.GetKeyDown(Engine::Key::L)) {
        UiViewManager* manager = UiViewManager::GetInstance();
        if (auto* view = manager ? manager->GetView<Views::UpgradeLevelView>() : nullptr) {
            view->Show(false);
        }
    }
}

} // namespace Larkspur::UI
