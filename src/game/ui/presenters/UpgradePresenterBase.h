// UpgradePresenterBase: shows one levelled upgrade (value, next-level cost, level, max level) and
// offers a buy button that is interactable exactly while the upgrade is affordable and below its
// max level. Every label and the button may be left unset.
//
// SetUpgrade binds (and rebinds) the presenter. The first call subscribes to the player's money,
// which re-evaluates the button, and wires the buy click; both last as long as the presenter.
// Every call moves the level subscription to the new upgrade: each level refreshes the texts and
// then the button. A purchase raises the level before it lowers the money, so the button is
// evaluated once with the old money and the new cost, then again with the new money.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>

namespace Larkspur::Economy {
class PlayerResources;
}
namespace Larkspur::Upgrades {
class IUpgrade;
class IUpgradeData;
} // namespace Larkspur::Upgrades

namespace Larkspur::UI::Presenters {

class UpgradePresenterBase : public Engine::Component {
public:
    template <class Self> static void Describe(Engine::Content::TypeDescription<Self>& d);

    Engine::Ref<Engine::UI::Text> upgradeValueText;
    Engine::Ref<Engine::UI::Text> upgradeCostText;
    Engine::Ref<Engine::UI::Text> upgradeLevelText;
    Engine::Ref<Engine::UI::Text> upgradeMaxLevelText;
    Engine::Ref<Engine::UI::Button> upgradeButton;

    // The upgrade outlives the presenter: the upgrade service keeps every upgrade it handed out.
    void SetUpgrade(Upgrades::IUpgrade& upgrade);
    // Null until the first SetUpgrade.
    Upgrades::IUpgrade* Upgrade() const { return upgrade; }

    virtual bool CanBuyUpgrade();

protected:
    UpgradePresenterBase() = default;

    void SetUpgradeData(const std::shared_ptr<Upgrades::IUpgradeData>& upgradeData,
                        const std::string& upgradeInstanceName);
    void RefreshValues();
    void UpdateButtonState();

    void OnDestroy() override;
    virtual void OnUpdateValueText(double upgradeValue);
    virtual void UpdateLevelText(int level);
    virtual void UpdateCostText(double upgradeNextLevelCost);

    Economy::PlayerResources* playerResources = nullptr;

private:
    void BuyUpgrade();

    Upgrades::IUpgrade* upgrade = nullptr;
    Engine::Subscription levelObserver;
    Engine::Subscription moneyObserver;
    Engine::Subscription clickObserver;
    bool initialized = false;
};

} // namespace Larkspur::UI::Presenters

#include "engine/content/TypeDescription.h"

namespace Larkspur::UI::Presenters {
template <class Self> void UpgradePresenterBase::Describe(Engine::Content::TypeDescription<Self>& d) {
    d.Field("upgradeValueText", &UpgradePresenterBase::upgradeValueText);
    d.Field("upgradeCostText", &UpgradePresenterBase::upgradeCostText);
    d.Field("upgradeLevelText", &UpgradePresenterBase::upgradeLevelText);
    d.Field("upgradeMaxLevelText", &UpgradePresenterBase::upgradeMaxLevelText);
    d.Field("upgradeButton", &UpgradePresenterBase::upgradeButton);
}
} // namespace Larkspur::UI::Presenters
