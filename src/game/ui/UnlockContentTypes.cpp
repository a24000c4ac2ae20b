/*
 * Makes the components of the unlock interface known to content by name, in one pass over the
 * given registry and without creating any.
 */
#include "game/ui/UnlockContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/elements/CanvasCamera.h"
#include "game/ui/presenters/BuySectionObjectPresenter.h"
#include "game/ui/presenters/OpenSectionUnlocksButton.h"
#include "game/ui/presenters/UnlockHudPresenters.h"
#include "game/ui/views/SectionUnlocksView.h"

namespace Larkspur::UI {

void RegisterUnlockContentTypes(Engine::Content::TypeRegistry& registry) {
    // Content may place it on an object that has just a render Camera: it adds the UiCamera itself
    // in Awake.
    registry.AddComponent<Elements::CanvasCamera>("CanvasCamera");
    registry.AddComponent<Presenters::UnlockCashDeskHudPresenter>("UnlockCashDeskHudPresenter");
    registry.AddComponent<Presenters::UnlockSectionHudPresenter>("UnlockSectionHudPresenter");
    registry.AddComponent<Presenters::BuySectionObjectPresenter>("BuySectionObjectPresenter");
    registry.AddComponent<Presenters::OpenSectionUnlocksButton>("OpenSectionUnlocksButton");
    // The list's rows are components of their own, so they are registered beside the view.
    registry.AddComponent<Views::SectionUnlocksListItem>("SectionUnlocksListItem");
    registry.AddComponent<Views::SectionUnlocksView>("SectionUnlocksView");
}

} // namespace Larkspur::UI
