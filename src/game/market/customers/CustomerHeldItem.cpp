#include "game/market/customers/CustomerHeldItem.h"

#include <algorithm>
#include <cctype>

namespace Larkspur::Market::Customers {

bool CustomerHeldItem::UsesDefaultHandsState() const {
    return std::all_of(requiredHandsState.begin(), requiredHandsState.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace Larkspur::Market::Customers
