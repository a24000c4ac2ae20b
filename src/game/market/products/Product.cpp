#include "game/market/products/Product.h"

namespace Larkspur::Market::Products {
namespace {
const std::string NoSection;
}

Product::Product(std::shared_ptr<ProductData> productData)
    : data(std::move(productData)), unlocked(data->UnlockedAutomatically()) {}

const std::string& Product::MarketSectionId() const {
    return data->MarketSection() ? data->MarketSection()->Id() : NoSection;
}

} // namespace Larkspur::Market::Products
