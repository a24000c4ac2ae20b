/*
 * Binds a section's four customer settings to their content field names; none is marked required,
 * and the struct gives each of them a default.
 */
#include "game/market/customers/CustomerSectionSettings.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::Customers {

void CustomerSectionSettings::Describe(Engine::Content::TypeDescription<CustomerSectionSettings>& d) {
    d.Field("behaviorType", &CustomerSectionSettings::behaviorType);
    d.Field("initialHeldItem", &CustomerSectionSettings::initialHeldItem);
    d.Field("setHeldItemAfterPurchase", &CustomerSectionSettings::setHeldItemAfterPurchase);
    d.Field("heldItemAfterPurchase", &CustomerSectionSettings::heldItemAfterPurchase);
}

} // namespace Larkspur::Market::Customers
