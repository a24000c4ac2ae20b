/*
 * Moves a customer from interaction to cash desk to exit, with the product drawn between the first
 * two. Its handler for the desk's product request is empty, so the choice has to be made before
 * the desk.
 */
#include "game/market/customers/strategies/SelectProductBeforeBuyingStrategy.h"

#include "game/market/IMarketSection.h"
#include "game/market/customers/Customer.h"
#include "game/market/products/IProduct.h"

namespace Larkspur::Market::Customers::Strategies {

void SelectProductBeforeBuyingStrategy::SelectFirstBehavior() {
    customer.SetBehavior(behaviors.InteractionBehavior());
}

void SelectProductBeforeBuyingStrategy::OnInteractionFinished() {
    // Set before the desk behaviour starts, so that the behaviour finds the product in place.
    // Without a section the customer goes to the desk with its product unchanged.
    if (IMarketSection* section = customer.MarketSection()) {
        customer.SetProduct(section->ProductProvider().GetProduct());
    }
    customer.SetBehavior(behaviors.CashDeskBehavior());
}

void SelectProductBeforeBuyingStrategy::OnCashServiceFinished() {
    customer.SetBehavior(behaviors.ExitingBehavior());
}

void SelectProductBeforeBuyingStrategy::OnCustomerResigned() {
    customer.SetBehavior(behaviors.ExitingBehavior());
}

} // namespace Larkspur::Market::Customers::Strategies
