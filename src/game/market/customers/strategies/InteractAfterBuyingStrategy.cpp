/*
 * Moves a customer from cash desk to interaction to exit, each event handler setting the behaviour
 * that comes next. The strategy holds only references, so the customer and its behaviours must
 * outlive it.
 */
#include "game/market/customers/strategies/InteractAfterBuyingStrategy.h"

#include "game/market/IMarketSection.h"
#include "game/market/customers/Customer.h"
#include "game/market/products/IProduct.h"

namespace Larkspur::Market::Customers::Strategies {

void InteractAfterBuyingStrategy::SelectFirstBehavior() {
    customer.SetBehavior(behaviors.CashDeskBehavior());
}

void InteractAfterBuyingStrategy::OnInteractionFinished() {
    customer.SetBehavior(behaviors.ExitingBehavior());
}

void InteractAfterBuyingStrategy::OnProductRequested() {
    // Keeps a product chosen earlier, so repeated requests do not draw another.
    if (customer.Product().Value() != nullptr) {
        return;
    }
    // The product can still be null afterwards, without a section or with nothing unlocked in it.
    if (IMarketSection* section = customer.MarketSection()) {
        customer.SetProduct(section->ProductProvider().GetProduct());
    }
}

void InteractAfterBuyingStrategy::OnCashServiceFinished() {
    customer.SetBehavior(behaviors.InteractionBehavior());
}

void InteractAfterBuyingStrategy::OnCustomerResigned() {
    customer.SetBehavior(behaviors.ExitingBehavior());
}

} // namespace Larkspur::Market::Customers::Strategies
