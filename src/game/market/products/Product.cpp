/*
 * Supplies the parts of a product that need more than a plain read of its data asset.
 */
#include "game/market/products/Product.h"

#include "game/foundation/Localization.h"

namespace Larkspur::Market::Products {
namespace {
// MarketSectionId returns a reference, so the empty id needs an object that outlives the call.
const std::string NoSection;
}

// The flag is read through the member because the parameter has been moved from by then; this
// relies on data being declared before unlocked.
Product::Product(std::shared_ptr<ProductData> productData)
    : data(std::move(productData)), unlocked(data->UnlockedAutomatically()) {}

const std::string& Product::MarketSectionId() const {
    return data->MarketSection() ? data->MarketSection()->Id() : NoSection;
}

std::string Product::Name() const {
    const Localization* localization = Localization::GetInstance();
    return localization ? localization->Translate(data->NameTerm()) : data->NameTerm();
}

} // namespace Larkspur::Market::Products
