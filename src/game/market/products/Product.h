// Product: one product of the game, wrapping its data asset and a mutable unlocked flag. The
// product service makes exactly one per ProductData and everyone shares it, so an unlock is seen
// everywhere at once. A product only ever goes from locked to unlocked.
#pragma once

#include "game/market/products/IProduct.h"
#include "game/market/products/ProductData.h"

#include <memory>
#include <string>

namespace Larkspur::Market::Products {

class Product final : public IProduct {
public:
    explicit Product(std::shared_ptr<ProductData> data);

    const std::string& Id() const override { return data->Id(); }
    double BaseValueMultiplier() const override { return data->BaseValueMultiplier(); }
    // The id of the product's section; empty when the data names none.
    const std::string& MarketSectionId() const override;
    // The name term translated into the current language (the term itself without a table).
    std::string Name() const override;
    bool Unlocked() const override { return unlocked; }
    const std::string& Icon() const override { return data->Icon(); }
    glm::vec3 Color() const override { return data->Color(); }

    void SetUnlocked(bool value) { unlocked = value; }
    const ProductData& Data() const { return *data; }

private:
    std::shared_ptr<ProductData> data;
    bool unlocked = false;
};

} // namespace Larkspur::Market::Products
