// ProductProvider: a section's view of the product service. It copies, once at construction, the
// service's products whose section id is the section's, in the service's order; GetProduct hands a
// random one of those that are unlocked at the time of the call. The products are shared with the
// service, so later unlocks are seen without a refresh.
#pragma once

#include "game/market/products/IProduct.h"

#include <string>
#include <vector>

namespace Larkspur::Market::Products {

class ProductService;

class ProductProvider final : public IProductProvider {
public:
    ProductProvider(std::string marketSectionId, ProductService& productService);

    // A uniformly random unlocked product of the section, or null when none is unlocked.
    IProduct* GetProduct() override;

    const std::string& SectionId() const { return sectionId; }
    const std::vector<IProduct*>& SectionProducts() const { return sectionProducts; }

private:
    std::string sectionId;
    std::vector<IProduct*> sectionProducts;
    std::vector<IProduct*> unlockedScratch; // reused by GetProduct
};

} // namespace Larkspur::Market::Products
