// CustomerHeldItem: one thing a customer can carry (a basket, a full or empty plate), on a child
// object of the customer's model. Customer::SetHeldItem shows the item whose name it is given and
// hides every other one, and puts the hands in the item's required state.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace Larkspur::Market::Customers {

class CustomerHeldItem : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerHeldItem>& d);

    // Authored.
    std::string itemName;
    // The hands state the item needs; empty or blank means the default hands state.
    std::string requiredHandsState;

    const std::string& ItemName() const { return itemName; }
    const std::string& RequiredHandsState() const { return requiredHandsState; }
    // True when requiredHandsState is empty or blank.
    bool UsesDefaultHandsState() const;
};

} // namespace Larkspur::Market::Customers
