/*
 * Each panel caches its parent object in Awake and hands it to the base class through
 * GetUnlockableObject, which returns null as long as Awake has not run.
 */
#include "game/ui/presenters/UnlockHudPresenters.h"

#include "game/market/IMarketSection.h"
#include "game/market/cashdesks/CashDesk.h"

namespace Larkspur::UI::Presenters {

void UnlockCashDeskHudPresenter::Awake() {
    cashDesk = GetComponentInParent<Market::CashDesks::CashDesk>(true);
}

Market::Unlocking::IUnlockableSectionObject* UnlockCashDeskHudPresenter::GetUnlockableObject() const {
    return cashDesk;
}

void UnlockSectionHudPresenter::Awake() {
    section = GetComponentInParent<Market::IMarketSection>(true);
}

Market::Unlocking::IUnlockableSectionObject* UnlockSectionHudPresenter::GetUnlockableObject() const {
    return section;
}

} // namespace Larkspur::UI::Presenters
