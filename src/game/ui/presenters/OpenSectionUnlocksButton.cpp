/*
 * Subscribes once to a button's click and, on each click, looks up the section unlocks view
 * through the view manager and shows it.
 */
#include "game/ui/presenters/OpenSectionUnlocksButton.h"

#include "engine/content/TypeDescription.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/SectionUnlocksView.h"

namespace Larkspur::UI::Presenters {

void OpenSectionUnlocksButton::Describe(Engine::Content::TypeDescription<OpenSectionUnlocksButton>& d) {
    d.Field("button", &OpenSectionUnlocksButton::button).Required();
}

void OpenSectionUnlocksButton::Start() {
    if (Engine::UI::Button* clicked = button.Get()) {
        // The handler captures nothing and finds manager and view at click time; if either is
        // missing, the click does nothing.
        clickObserver = clicked->Clicked.Subscribe([] {
            if (UiViewManager* manager = UiViewManager::GetInstance()) {
                if (auto* view = manager->GetView<Views::SectionUnlocksView>()) {
                    view->Show(false);
                }
            }
        });
    }
}

} // namespace Larkspur::UI::Presenters
