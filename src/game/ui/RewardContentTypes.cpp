/*
 * Ties the component classes of the booster and reward interface to the names content uses for
 * them. It holds no state and creates no components; it fills the registry it is given, so it has
 * to run before content that uses these names is loaded.
 */
#include "game/ui/RewardContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/controllers/GameStartupController.h"
#include "game/ui/presenters/ActiveBoosterPresenter.h"
#include "game/ui/presenters/FadingProgressPresenters.h"
#include "game/ui/presenters/UiBoosterButtonPresenter.h"
#include "game/ui/presenters/UnlockProductButtonPresenter.h"
#include "game/ui/views/OfflineRewardView.h"
#include "game/ui/views/ProductRewardCooldownView.h"
#include "game/ui/views/ProductRewardView.h"
#include "game/ui/world/FloatingText.h"
#include "game/ui/world/ProductEquippedNotification.h"

namespace Larkspur::UI {

// The name is a string separate from the C++ class: renaming or moving a class leaves authored
// content working as long as its string stays unchanged.
void RegisterRewardContentTypes(Engine::Content::TypeRegistry& registry) {
    registry.AddComponent<Presenters::ActiveBoosterPresenter>("ActiveBoosterPresenter");
    registry.AddComponent<Presenters::UiBoosterButtonPresenter>("UiBoosterButtonPresenter");
    registry.AddComponent<Presenters::UnlockProductButtonPresenter>("UnlockProductButtonPresenter");
    registry.AddComponent<Views::OfflineRewardView>("OfflineRewardView");
    registry.AddComponent<Views::ProductRewardView>("ProductRewardView");
    registry.AddComponent<Views::ProductRewardCooldownView>("ProductRewardCooldownView");
    // A controller rather than a view or presenter, registered here along with the views it
    // belongs to.
    registry.AddComponent<Controllers::GameStartupController>("GameStartupController");
    // World is a namespace of the game here, not the class Engine::World.
    registry.AddComponent<World::FloatingText>("FloatingText");
    registry.AddComponent<World::ProductEquippedNotification>("ProductEquippedNotification");
    registry.AddComponent<Presenters::CashDeskProgressPresenter>("CashDeskProgressPresenter");
    registry.AddComponent<Presenters::LookingForProductProgressPresenter>(
        "LookingForProductProgressPresenter");
}

} // namespace Larkspur::UI
