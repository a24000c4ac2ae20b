// CashierPropertyUpgradePresenter: an upgrade presenter for one of a cash desk's two upgrades. The
// cash-desk view gives it the function that turns the upgrade's value into what is shown (the elite
// multiplier and rounding); at the max level the cost label shows the translation of maxLevelTerm.
#pragma once

#include "game/ui/presenters/UpgradePresenterBase.h"

#include <functional>
#include <string>

namespace Larkspur::UI::Presenters {

class CashierPropertyUpgradePresenter : public UpgradePresenterBase {
public:
    static void Describe(Engine::Content::TypeDescription<CashierPropertyUpgradePresenter>& d);

    std::string maxLevelTerm;

    // Applied to the value before it is formatted; the value as it is while none is set.
    void SetValueMultiplier(std::function<double(double)> multiplier) {
        valueMultiplier = std::move(multiplier);
    }
    void ForceRefresh() { RefreshValues(); }

protected:
    void OnUpdateValueText(double upgradeValue) override;
    void UpdateCostText(double upgradeNextLevelCost) override;

private:
    std::function<double(double)> valueMultiplier;
};

} // namespace Larkspur::UI::Presenters
