/*
 * Binds the three behaviour references to their content field names and marks them required;
 * Customer::Initialize still tests for null ones at run time.
 */
#include "game/market/customers/CustomerBehaviors.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::Customers {

void CustomerBehaviors::Describe(Engine::Content::TypeDescription<CustomerBehaviors>& d) {
    d.Field("interactionBehavior", &CustomerBehaviors::interactionBehavior).Required();
    d.Field("cashDeskBehavior", &CustomerBehaviors::cashDeskBehavior).Required();
    d.Field("exitingBehavior", &CustomerBehaviors::exitingBehavior).Required();
}

} // namespace Larkspur::Market::Customers
