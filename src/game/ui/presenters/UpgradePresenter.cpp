/*
 * Passes the authored asset and instance name to the base class, which looks up the upgrade and
 * subscribes to it.
 */
#include "game/ui/presenters/UpgradePresenter.h"

namespace Larkspur::UI::Presenters {

void UpgradePresenter::Describe(Engine::Content::TypeDescription<UpgradePresenter>& d) {
    d.Base<UpgradePresenterBase>();
    d.Field("autoAssign", &UpgradePresenter::autoAssign);
    d.Field("upgradeData", &UpgradePresenter::upgradeData);
    d.Field("upgradeInstanceName", &UpgradePresenter::upgradeInstanceName);
}

void UpgradePresenter::Start() {
    // Tested first, so a presenter waiting for SetUpgrade stays enabled even without upgradeData.
    if (!autoAssign) {
        return;
    }
    if (!upgradeData) {
        SetEnabled(false);
        return;
    }
    SetUpgradeData(upgradeData, upgradeInstanceName);
}

} // namespace Larkspur::UI::Presenters
