/*
 * Moves a customer from waiting to queued at a cash desk, with the state deciding what each
 * UpdateBehavior does. While queued the customer follows its place in the desk's queue; otherwise
 * WaitForFreeCashDesk looks for a desk and counts the time without one.
 */
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/market/IMarketSection.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/Customer.h"

namespace Larkspur::Market::Customers::Behaviors {

void CustomerCashDeskBehavior::StartBehavior() {
    state = InternalState::WaitingForFreeCashDesk;
    IMarketSection* section = MarketSection();
    if (!section) {
        return;
    }
    if (Locator* waitLocator = section->Locators().PreCashDeskWaitLocator()) {
        SetDestination(waitLocator->GetNearestPosition(GetTransform().Position()));
    }
}

void CustomerCashDeskBehavior::UpdateBehavior() {
    if (state == InternalState::Queued) {
        if (CashDesks::CashDesk* desk = cashDesk.Get()) {
            // Asked again every frame, so the customer follows when its place in the queue
            // changes.
            SetDestination(desk->GetPositionInQueue(*Customer()));
            return;
        }
        // Falls through to the search below, so another desk can be found in this same frame.
        cashDesk.Reset();
        state = InternalState::WaitingForFreeCashDesk;
    }
    WaitForFreeCashDesk();
}

void CustomerCashDeskBehavior::WaitForFreeCashDesk() {
    IMarketSection* section = MarketSection();
    CashDesks::CashDesk* desk = section ? section->GetLeastCrowdedCashDesk() : nullptr;
    if (!desk) {
        waitingForCashDeskTime += GetWorld().GetTime().DeltaTime();
        // With the limit at 3 and frames of 0.5 s, the sixth frame without a desk brings the total
        // to 3.0 and the customer resigns.
        if (waitingForCashDeskTime >= maxWaitForCashDeskTime) {
            Customer()->OnResign();
        }
        return;
    }
    cashDesk = desk;
    desk->RegisterCustomer(*Customer());
    state = InternalState::Queued;
}

void CustomerCashDeskBehavior::Describe(Engine::Content::TypeDescription<CustomerCashDeskBehavior>& d) {
    d.Field("maxWaitForCashDeskTime", &CustomerCashDeskBehavior::maxWaitForCashDeskTime);
}

} // namespace Larkspur::Market::Customers::Behaviors
