// UpgradeCashDeskView: the one view that shows the two cashier upgrades of whichever cash desk it was
// last shown for. Show(cashDesk, skipAnimations) rebinds both presenters and the fully-upgraded
// subscription to that desk (hiding keeps them), names the section and the cashier. The cashier's
// number is its place among the section's desks ordered by required level (ties keep the section's
// order), from 1.
//
// Shown values: the speed value times the elite speed multiplier (once the desk is fully upgraded,
// else 1) rounded to a step of 0.05 as a float gives it (0.05000000074505806); the earnings value
// times the elite earnings multiplier rounded to whole money.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Text.h"
#include "game/ui/UiView.h"
#include "game/ui/presenters/CashierPropertyUpgradePresenter.h"

#include <string>

namespace Larkspur {
class GlobalParametersData;
}
namespace Larkspur::Market::CashDesks {
class CashDesk;
}

namespace Larkspur::UI::Views {

// Authored reactions to the desk's fully-upgraded state: the calls for true, then for false (a
// callback list carries no argument, so the two states get a list each).
struct CashDeskFullyUpgradedStateChanged {
    static void Describe(Engine::Content::TypeDescription<CashDeskFullyUpgradedStateChanged>& d);

    Engine::Content::CallbackList whenFullyUpgraded;
    Engine::Content::CallbackList whenNotFullyUpgraded;
};

class UpgradeCashDeskView : public UiView {
public:
    static constexpr double SpeedRoundingStep = static_cast<double>(0.05f);
    static constexpr double EarningsRoundingStep = 1;

    static void Describe(Engine::Content::TypeDescription<UpgradeCashDeskView>& d);

    Engine::Ref<Presenters::CashierPropertyUpgradePresenter> earningUpgradePresenter;
    Engine::Ref<Presenters::CashierPropertyUpgradePresenter> speedUpgradePresenter;
    Engine::Ref<Engine::UI::Text> sectionLabel;
    Engine::Ref<Engine::UI::Text> cashierLabel;
    // Its translation has one placeholder, {0}, for the cashier's number.
    std::string cashierNumberTerm;
    CashDeskFullyUpgradedStateChanged onFullyUpgraded;

    using UiView::Show;
    void Show(Market::CashDesks::CashDesk& shownCashDesk, bool skipAnimations);

    // Raised with the desk's state at every Show and at every change while bound.
    Engine::Event<bool>& OnFullyUpgraded() { return fullyUpgradedChanged; }
    Market::CashDesks::CashDesk* CashDesk() const { return cashDesk.Get(); }

    // The functions given to the presenters, for the desk shown now.
    double SpeedValue(double value) const;
    double EarningsValue(double value) const;

protected:
    void Awake() override;

private:
    void OnFullyUpgradedChanged(bool fullyUpgraded);
    bool IsFullyUpgraded() const;
    void WriteLabels(Market::CashDesks::CashDesk& shownCashDesk);

    const GlobalParametersData* globalParameters = nullptr;
    Engine::Ref<Market::CashDesks::CashDesk> cashDesk;
    Engine::Subscription fullyUpgradedObserver;
    Engine::Event<bool> fullyUpgradedChanged;
};

} // namespace Larkspur::UI::Views
