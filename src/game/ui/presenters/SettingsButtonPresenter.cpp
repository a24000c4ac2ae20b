/*
 * Connects a button's click to the user settings view, which is looked up through the view manager
 * on each click, from Start until OnDestroy.
 */
#include "game/ui/presenters/SettingsButtonPresenter.h"

#include "engine/content/TypeDescription.h"
#include "engine/ui/Button.h"
#include "game/ui/UiViewManager.h"
#include "game/ui/views/UserSettingsView.h"

namespace Larkspur::UI::Presenters {

void SettingsButtonPresenter::Describe(Engine::Content::TypeDescription<SettingsButtonPresenter>& d) {
    d.Field("button", &SettingsButtonPresenter::button).Required();
}

void SettingsButtonPresenter::Start() {
    if (Engine::UI::Button* target = button.Get()) {
        // Nothing is cached here, so the manager and the view need not exist yet when Start runs;
        // a click without them is ignored.
        clickSubscription = target->Clicked.Subscribe([] {
            if (UiViewManager* manager = UiViewManager::GetInstance()) {
                if (auto* view = manager->GetView<Views::UserSettingsView>()) {
                    view->Show(false);
                }
            }
        });
    }
}

void SettingsButtonPresenter::OnDestroy() {
    clickSubscription.Dispose();
}

} // namespace Larkspur::UI::Presenters
