/*
 * Exposes the product list and the two cooldown values, both in seconds, to content; none of the
 * three is marked required.
 */
#include "game/market/products/ProductDataSettings.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::Products {

void ProductDataSettings::Describe(Engine::Content::TypeDescription<ProductDataSettings>& d) {
    d.Field("products", &ProductDataSettings::products);
    d.Field("productRewardCooldown", &ProductDataSettings::productRewardCooldown);
    d.Field("productRewardCooldownReductionPerAd", &ProductDataSettings::productRewardCooldownReductionPerAd);
}

} // namespace Larkspur::Market::Products
