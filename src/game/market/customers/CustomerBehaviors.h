// CustomerBehaviors: the customer's three behaviour components, authored on the customer. Items()
// enumerates exactly these three, in this order: interaction, cash desk, exiting (an unset one is
// a null entry).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "game/market/customers/behaviors/CustomerExitingBehavior.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"

#include <array>

namespace Larkspur::Market::Customers {

struct CustomerBehaviors {
    static void Describe(Engine::Content::TypeDescription<CustomerBehaviors>& d);

    static constexpr std::size_t Count = 3;

    // Authored.
    Engine::Ref<Behaviors::CustomerInteractionBehavior> interactionBehavior;
    Engine::Ref<Behaviors::CustomerCashDeskBehavior> cashDeskBehavior;
    Engine::Ref<Behaviors::CustomerExitingBehavior> exitingBehavior;

    Behaviors::CustomerInteractionBehavior* InteractionBehavior() const { return interactionBehavior.Get(); }
    Behaviors::CustomerCashDeskBehavior* CashDeskBehavior() const { return cashDeskBehavior.Get(); }
    Behaviors::CustomerExitingBehavior* ExitingBehavior() const { return exitingBehavior.Get(); }

    std::array<Behaviors::CustomerBehaviorBase*, Count> Items() const {
        return {InteractionBehavior(), CashDeskBehavior(), ExitingBehavior()};
    }
};

} // namespace Larkspur::Market::Customers
