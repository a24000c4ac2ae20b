#include "game/ui/RewardContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/controllers/GameStartupController.h"
#include "game/ui/presenters/ActiveBoosterPresenter.h"
#include "game/ui/presenters/UiBoosterButtonPresenter.h"
#include "game/ui/presenters/UnlockProductButtonPresenter.h"
#include "game/ui/views/OfflineRewardView.h"
#include "game/ui/views/ProductRewardCooldownView.h"
#include "game/ui/views/ProductRewardView.h"

namespace Larkspur::UI {

void RegisterRewardContentTypes(Engine::Content::TypeRegistry& registry) {
    registry.AddComponent<Presenters::ActiveBoosterPresenter>("ActiveBoosterPresenter");
    registry.AddComponent<Presenters::UiBoosterButtonPresenter>("UiBoosterButtonPresenter");
    registry.AddComponent<Presenters::UnlockProductButtonPresenter>("UnlockProductButtonPresenter");
    registry.AddComponent<Views::OfflineRewardView>("OfflineRewardView");
    registry.AddComponent<Views::ProductRewardView>("ProductRewardView");
    registry.AddComponent<Views::ProductRewardCooldownView>("ProductRewardCooldownView");
    registry.AddComponent<Controllers::GameStartupController>("GameStartupController");
        "LookingForProductProgressPresenter");
}

} // namespace Larkspur::UI
