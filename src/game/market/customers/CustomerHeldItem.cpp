/*
 * Describes a carried item's authored fields and tests its hands state for blankness.
 */
#include "game/market/customers/CustomerHeldItem.h"

#include "engine/content/TypeDescription.h"

#include <algorithm>
#include <cctype>

namespace Larkspur::Market::Customers {

bool CustomerHeldItem::UsesDefaultHandsState() const {
    // An empty string passes too, since all_of is true for an empty range. Taking unsigned char
    // keeps std::isspace defined for negative char values.
    return std::all_of(requiredHandsState.begin(), requiredHandsState.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

void CustomerHeldItem::Describe(Engine::Content::TypeDescription<CustomerHeldItem>& d) {
    d.Field("itemName", &CustomerHeldItem::itemName);
    d.Field("requiredHandsState", &CustomerHeldItem::requiredHandsState);
}

} // namespace Larkspur::Market::Customers
