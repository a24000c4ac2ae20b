/*
 * Specialises the two text steps of the base presenter: the value passes through an optional
 * function before formatting, and the cost gives way to a fixed text at the max level.
 */
#include "game/ui/presenters/CashierPropertyUpgradePresenter.h"

#include "game/economy/Formatters.h"
#include "game/foundation/Localization.h"
#include "game/upgrades/IUpgrade.h"

namespace Larkspur::UI::Presenters {

void CashierPropertyUpgradePresenter::Describe(
    Engine::Content::TypeDescription<CashierPropertyUpgradePresenter>& d) {
    d.Base<UpgradePresenterBase>();
    d.Field("maxLevelTerm", &CashierPropertyUpgradePresenter::maxLevelTerm);
}

void CashierPropertyUpgradePresenter::OnUpdateValueText(double upgradeValue) {
    if (Engine::UI::Text* label = upgradeValueText.Get()) {
        // A function that doubles turns 1.5 into 3 before formatting; only the shown number
        // changes, not the upgrade.
        const double shown = valueMultiplier ? valueMultiplier(upgradeValue) : upgradeValue;
        label->SetText(Economy::Formatters::NumberFormatter().FormatValue(shown));
    }
}

void CashierPropertyUpgradePresenter::UpdateCostText(double upgradeNextLevelCost) {
    Upgrades::IUpgrade* bound = Upgrade();
    // With no upgrade bound, the base writes the cost as usual.
    if (bound != nullptr && Upgrades::UpgradeExtensions::IsMaxLevel(*bound)) {
        if (Engine::UI::Text* label = upgradeCostText.Get()) {
            const Localization* localization = Localization::GetInstance();
            // Without a Localization instance the raw term is shown.
            label->SetText(localization != nullptr ? localization->Translate(maxLevelTerm) : maxLevelTerm);
        }
        return;
    }
    UpgradePresenterBase::UpdateCostText(upgradeNextLevelCost);
}

} // namespace Larkspur::UI::Presenters
