// UpgradePresenter: an upgrade presenter bound to an upgrade data asset. On its first frame it binds
// itself to the service's upgrade of upgradeData and upgradeInstanceName, unless autoAssign is off
// (then it waits for a SetUpgrade call); without upgradeData it disables itself.
#pragma once

#include "game/ui/presenters/UpgradePresenterBase.h"
#include "game/upgrades/UpgradeData.h"

#include <memory>
#include <string>

namespace Larkspur::UI::Presenters {

class UpgradePresenter : public UpgradePresenterBase {
public:
    static void Describe(Engine::Content::TypeDescription<UpgradePresenter>& d);

    bool autoAssign = true;
    std::shared_ptr<Upgrades::UpgradeData> upgradeData;
    std::string upgradeInstanceName;

protected:
    void Start() override;
};

} // namespace Larkspur::UI::Presenters
