/*
 * Tells whether a customer is leaving by comparing behaviour pointers; the null test keeps a
 * customer with neither behaviour from matching null to null.
 */
#include "game/market/customers/CustomerExtensions.h"

#include "game/market/customers/Customer.h"

namespace Larkspur::Market::Customers {

bool CustomerExtensions::IsServicedOrResigned(const Customer& customer) {
    const Behaviors::CustomerBehaviorBase* active = customer.Behavior();
    return active != nullptr && active == customer.behaviors.ExitingBehavior();
}

} // namespace Larkspur::Market::Customers
