// Every product of the game in a fixed order, and the product reward's cooldown: how long after a
// reward the next one is offered, and how much one reward action shortens the wait.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "game/market/products/ProductData.h"

#include <memory>
#include <vector>

namespace Larkspur::Market::Products {

class ProductDataSettings final : public Engine::Asset {
public:
    static void Describe(Engine::Content::TypeDescription<ProductDataSettings>& d);

    std::vector<std::shared_ptr<ProductData>> products;
    // Seconds after a product reward before the next one is offered.
    float productRewardCooldown = 3600;
    // Seconds one reward action takes off the remaining cooldown.
    float productRewardCooldownReductionPerAd = 1800;

    std::string_view TypeName() const override { return "ProductDataSettings"; }
    const std::vector<std::shared_ptr<ProductData>>& Products() const { return products; }
    float ProductRewardCooldown() const { return productRewardCooldown; }
    float ProductRewardCooldownReductionPerAd() const { return productRewardCooldownReductionPerAd; }
};

} // namespace Larkspur::Market::Products
