/*
 * Binds a single view to one cash desk at a time. Show stores the desk, gives both presenters a
 * value function and the matching upgrade, replaces the subscription to the fully-upgraded state
 * and writes the labels. The value functions read the stored desk whenever they are called, so
 * their results depend on the desk shown and on whether it is fully upgraded. When that state
 * becomes true the presenters are told to refresh.
 */
#include "game/ui/views/UpgradeCashDeskView.h"

#include "engine/core/Log.h"
#include "game/economy/PlayerResources.h"
#include "game/foundation/GlobalParameters.h"
#include "game/foundation/Localization.h"
#include "game/market/IMarketSection.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/upgrades/values/ValueRounding.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Larkspur::UI::Views {

using Upgrades::Values::ValueRounding;
using Upgrades::Values::ValueRoundingExtensions;

void CashDeskFullyUpgradedStateChanged::Describe(
    Engine::Content::TypeDescription<CashDeskFullyUpgradedStateChanged>& d) {
    d.Field("whenFullyUpgraded", &CashDeskFullyUpgradedStateChanged::whenFullyUpgraded);
    d.Field("whenNotFullyUpgraded", &CashDeskFullyUpgradedStateChanged::whenNotFullyUpgraded);
}

void UpgradeCashDeskView::Describe(Engine::Content::TypeDescription<UpgradeCashDeskView>& d) {
    UiView::Describe(d);
    d.Field("earningUpgradePresenter", &UpgradeCashDeskView::earningUpgradePresenter).Required();
    d.Field("speedUpgradePresenter", &UpgradeCashDeskView::speedUpgradePresenter).Required();
    d.Field("sectionLabel", &UpgradeCashDeskView::sectionLabel);
    d.Field("cashierLabel", &UpgradeCashDeskView::cashierLabel);
    d.Field("cashierNumberTerm", &UpgradeCashDeskView::cashierNumberTerm);
    d.Field("onFullyUpgraded", &UpgradeCashDeskView::onFullyUpgraded);
}

void UpgradeCashDeskView::Awake() {
    // Without global parameters the pointer stays null, and the value functions then use a
    // multiplier of 1.
    if (const GlobalParameters* parameters = GlobalParameters::GetInstance()) {
        globalParameters = &parameters->Parameters();
    }
}

void UpgradeCashDeskView::Show(Market::CashDesks::CashDesk& shownCashDesk, bool skipAnimations) {
    Show(skipAnimations);
    // The desk is stored before the presenters and the subscription are set up, because the
    // functions given to them look it up through cashDesk.
    cashDesk = Engine::Ref<Market::CashDesks::CashDesk>(&shownCashDesk);
    if (!shownCashDesk.IsInitialized()) {
        Engine::LogWarning("Cash desk " + shownCashDesk.GetSceneObject().Name() +
                               " has no upgrades yet; its upgrade view stays empty.",
                           this);
        return;
    }
    const Market::CashDesks::CashDeskUpgrades& upgrades = shownCashDesk.Upgrades();
    if (auto* earnings = earningUpgradePresenter.Get()) {
        // The function captures the view and not the desk, so it follows cashDesk when another
        // desk is shown.
        earnings->SetValueMultiplier([this](double value) { return EarningsValue(value); });
        earnings->SetUpgrade(upgrades.EarningsUpgrade());
    }
    if (auto* speed = speedUpgradePresenter.Get()) {
        speed->SetValueMultiplier([this](double value) { return SpeedValue(value); });
        speed->SetUpgrade(upgrades.SpeedUpgrade());
    }
    // The former desk's subscription ends first, so its changes no longer reach this view.
    fullyUpgradedObserver.Dispose();
    fullyUpgradedObserver = shownCashDesk.IsFullyUpgraded().Subscribe(
        [this](const bool& fullyUpgraded) { OnFullyUpgradedChanged(fullyUpgraded); });
    WriteLabels(shownCashDesk);
}

void UpgradeCashDeskView::WriteLabels(Market::CashDesks::CashDesk& shownCashDesk) {
    // The section is looked for among the desk's parents. A desk outside any section leaves both
    // labels as they were.
    const auto* section = shownCashDesk.GetComponentInParent<Market::IMarketSection>(true);
    if (section == nullptr) {
        return;
    }
    if (Engine::UI::Text* label = sectionLabel.Get()) {
        label->SetText(section->SectionName());
    }
    Engine::UI::Text* label = cashierLabel.Get();
    if (label == nullptr) {
        return;
    }
    // This is a copy, so sorting it leaves the section's own order alone. Desks requiring levels
    // 5, 1 and 3 are ordered 1, 3, 5, which makes the one requiring level 3 cashier number 2.
    std::vector<Market::CashDesks::CashDesk*> ordered = section->CashDesks();
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->GetUnlockSettings().requiredLevel < b->GetUnlockSettings().requiredLevel;
    });
    const auto found = std::find(ordered.begin(), ordered.end(), &shownCashDesk);
    const long number = (found - ordered.begin()) + 1;
    const Localization* localization = Localization::GetInstance();
    const std::string format =
        localization != nullptr ? localization->Translate(cashierNumberTerm) : cashierNumberTerm;
    // The format comes from a translation, and a malformed one throws. Catching it here costs only
    // this label, which keeps its former text, and lets Show finish.
    try {
        label->SetText(Economy::FormatComposite(format, std::to_string(number)));
    } catch (const std::invalid_argument& error) {
        Engine::LogError("The cashier number text \"" + format + "\" is not a valid format: " + error.what(),
                         this);
    }
}

// Listeners of the event run first, then the authored callbacks for the state, and the presenters
// last.
void UpgradeCashDeskView::OnFullyUpgradedChanged(bool fullyUpgraded) {
    fullyUpgradedChanged.Raise(fullyUpgraded);
    (fullyUpgraded ? onFullyUpgraded.whenFullyUpgraded : onFullyUpgraded.whenNotFullyUpgraded).Invoke();
    // Being fully upgraded brings in the elite multipliers, which alters the results of SpeedValue
    // and EarningsValue for the same input. Numbers already shown have to be worked out again.
    if (fullyUpgraded) {
        if (auto* earnings = earningUpgradePresenter.Get()) {
            earnings->ForceRefresh();
        }
        if (auto* speed = speedUpgradePresenter.Get()) {
            speed->ForceRefresh();
        }
    }
}

// A desk that is no longer there counts as not fully upgraded.
bool UpgradeCashDeskView::IsFullyUpgraded() const {
    const Market::CashDesks::CashDesk* shown = cashDesk.Get();
    return shown != nullptr && shown->IsFullyUpgraded().Value();
}

double UpgradeCashDeskView::SpeedValue(double value) const {
    const double multiplier = IsFullyUpgraded() && globalParameters != nullptr
                                  ? static_cast<double>(globalParameters->EliteCashierSpeedMultiplier())
                                  : 1.0;
    // The product is rounded, not the input. With a multiplier of 2, 1.23 gives 2.46 and is shown
    // as about 2.45; rounding first would give 1.25 and then 2.5.
    return ValueRoundingExtensions::RoundValue(ValueRounding::Round, multiplier * value, SpeedRoundingStep);
}

double UpgradeCashDeskView::EarningsValue(double value) const {
    const double multiplier = IsFullyUpgraded() && globalParameters != nullptr
                                  ? static_cast<double>(globalParameters->EliteCashierEarningsMultiplier())
                                  : 1.0;
    // With a multiplier of 1.5, 10.4 gives 15.6 and is shown as 16, where rounding first would
    // give 15.
    return ValueRoundingExtensions::RoundValue(ValueRounding::Round, multiplier * value,
                                               EarningsRoundingStep);
}

} // namespace Larkspur::UI::Views
