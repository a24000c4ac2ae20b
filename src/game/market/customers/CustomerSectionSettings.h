// How a section's customers behave: shop first and then pay, or pay first and then eat at a seat;
// and what they hold in their hands before and after paying.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"

#include <string>

namespace Larkspur::Market {

enum class CustomerBehaviorType : int {
    SelectProductBeforeCashDesk = 0,
    InteractWithProductAfterCashDesk = 1
};

namespace Customers {

struct CustomerSectionSettings {
    static void Describe(Engine::Content::TypeDescription<CustomerSectionSettings>& d);

    CustomerBehaviorType behaviorType = CustomerBehaviorType::SelectProductBeforeCashDesk;
    std::string initialHeldItem = "Basket";
    bool setHeldItemAfterPurchase = false;
    std::string heldItemAfterPurchase = "FullPlate";

    CustomerBehaviorType BehaviorType() const { return behaviorType; }
    const std::string& InitialHeldItem() const { return initialHeldItem; }
    bool SetHeldItemAfterPurchase() const { return setHeldItemAfterPurchase; }
    const std::string& HeldItemAfterPurchase() const { return heldItemAfterPurchase; }
};

} // namespace Customers
} // namespace Larkspur::Market
