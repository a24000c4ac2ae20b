// InteractAfterBuyingStrategy: pay first, then eat. The customer first pays at a cash desk (its
// product, a random unlocked product of its section, is chosen when the desk asks for it at
// payment, unless one was chosen before), then uses an interaction point (a seat) with what it
// bought, then leaves. A customer that gives up waiting for a desk leaves at once.
#pragma once

#include "game/market/customers/strategies/IBehaviorStrategy.h"

namespace Larkspur::Market::Customers {
class Customer;
struct CustomerBehaviors;
} // namespace Larkspur::Market::Customers

namespace Larkspur::Market::Customers::Strategies {

class InteractAfterBuyingStrategy final : public IBehaviorStrategy {
public:
    InteractAfterBuyingStrategy(Customer& owner, const CustomerBehaviors& ownBehaviors)
        : customer(owner), behaviors(ownBehaviors) {}

    void SelectFirstBehavior() override;
    void OnInteractionFinished() override;
    void OnProductRequested() override;
    void OnCashServiceFinished() override;
    void OnCustomerResigned() override;

private:
    Customer& customer;
    const CustomerBehaviors& behaviors;
};

} // namespace Larkspur::Market::Customers::Strategies
