// CustomerCashDeskBehavior: the customer goes to the section's pre-cash-desk waiting position
// (the point of its locator nearest to the customer) and, from its first frame on, whether it has
// arrived or not, asks the section every frame for the least crowded unlocked desk with a free
// slot. With one it registers there and from then on walks every frame to its queue position; it
// stays queued while it is served, until the desk calls the customer's OnCashServiceFinished.
// Frames without a desk add their time to waitingForCashDeskTime, which is never reset; when it
// reaches maxWaitForCashDeskTime the customer resigns (and leaves through the resignation exit).
//
// Sound-behaviour choice: a desk destroyed while the customer queues sends it back to waiting for
// another desk, its waiting time going on from where it was.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "game/market/customers/behaviors/CustomerBehaviorBase.h"

namespace Larkspur::Market::CashDesks {
class CashDesk;
}

namespace Larkspur::Market::Customers::Behaviors {

class CustomerCashDeskBehavior : public CustomerBehaviorBase {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerCashDeskBehavior>& d);

    enum class InternalState : int { WaitingForFreeCashDesk = 0, Queued = 1 };

    // Authored: seconds of waiting without a desk before the customer gives up.
    float maxWaitForCashDeskTime = 3;

    void StartBehavior() override;
    void UpdateBehavior() override;

    InternalState State() const { return state; }
    // The desk the customer registered with; null before.
    CashDesks::CashDesk* CashDesk() const { return cashDesk.Get(); }
    float WaitingForCashDeskTime() const { return waitingForCashDeskTime; }

private:
    void WaitForFreeCashDesk();

    InternalState state = InternalState::WaitingForFreeCashDesk;
    Engine::Ref<CashDesks::CashDesk> cashDesk;
    float waitingForCashDeskTime = 0;
};

} // namespace Larkspur::Market::Customers::Behaviors
