/*
 * Filters the service's products down to one section at construction, then draws from the unlocked
 * ones on each request. It keeps raw pointers, so the service must have built its products
 * beforehand and must outlive it.
 */
#include "game/market/products/ProductProvider.h"

#include "engine/World.h"
#include "game/market/products/ProductService.h"

namespace Larkspur::Market::Products {

ProductProvider::ProductProvider(std::string marketSectionId, ProductService& productService)
    : sectionId(std::move(marketSectionId)) {
    for (IProduct* product : productService.Products()) {
        // Compares with the member, as the parameter has already been moved from.
        if (product->MarketSectionId() == sectionId) {
            sectionProducts.push_back(product);
        }
    }
    // Room for the whole section, so GetProduct never has to grow the list.
    unlockedScratch.reserve(sectionProducts.size());
}

IProduct* ProductProvider::GetProduct() {
    unlockedScratch.clear();
    for (IProduct* product : sectionProducts) {
        if (product->Unlocked()) {
            unlockedScratch.push_back(product);
        }
    }
    if (unlockedScratch.empty()) {
        return nullptr;
    }
    Engine::World* world = Engine::World::Current();
    // The size is the exclusive upper bound: three unlocked products give 0 to 2. Without a
    // current world the first unlocked one is returned.
    const int index = world ? world->GetRandom().Range(0, static_cast<int>(unlockedScratch.size())) : 0;
    return unlockedScratch[static_cast<std::size_t>(index)];
}

} // namespace Larkspur::Market::Products
