// SelectProductBeforeBuyingStrategy: the shop. The customer first picks a product at an
// interaction point (a random unlocked product of its section is chosen when the interaction
// finishes), then pays at a cash desk, then leaves. A customer that gives up waiting for a desk
// leaves at once.
#pragma once

#include "game/market/customers/strategies/IBehaviorStrategy.h"

namespace Larkspur::Market::Customers {
class Customer;
struct CustomerBehaviors;
} // namespace Larkspur::Market::Customers

namespace Larkspur::Market::Customers::Strategies {

class SelectProductBeforeBuyingStrategy final : public IBehaviorStrategy {
public:
    SelectProductBeforeBuyingStrategy(Customer& owner, const CustomerBehaviors& ownBehaviors)
        : customer(owner), behaviors(ownBehaviors) {}

    void SelectFirstBehavior() override;
    void OnInteractionFinished() override;
    void OnProductRequested() override {}
    void OnCashServiceFinished() override;
    void OnCustomerResigned() override;

private:
    Customer& customer;
    const CustomerBehaviors& behaviors;
};

} // namespace Larkspur::Market::Customers::Strategies
