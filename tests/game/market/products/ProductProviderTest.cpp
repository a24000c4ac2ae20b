/*
 * Draws products from a provider bound to one section id and checks which ones come out. The
 * provider lists its section's products whether locked or not, but hands out unlocked ones. It
 * follows the present state of the service, so an unlock made after the provider was built shows
 * in later draws.
 */
#include "game/market/products/ProductProvider.h"

#include "game/market/products/ProductsFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Larkspur::Market::Products {
namespace {

using ProductProviderTest = Testing::ProductsTest;

std::vector<std::string> Ids(const std::vector<IProduct*>& products) {
    std::vector<std::string> ids;
    for (const IProduct* product : products) {
        ids.push_back(product->Id());
    }
    return ids;
}

// Collects the ids of many draws, since one draw shows a single product. With three equally likely
// products, the chance that 200 independent draws miss one is about 3 * (2/3)^200, or 2e-35. A
// null product is kept as "(none)", so it fails the comparison instead of being dereferenced.
std::set<std::string> Drawn(ProductProvider& provider, int draws = 200) {
    std::set<std::string> ids;
    for (int i = 0; i < draws; ++i) {
        IProduct* product = provider.GetProduct();
        ids.insert(product ? product->Id() : "(none)");
    }
    return ids;
}

TEST_F(ProductProviderTest, HandsOnlyTheSectionsUnlockedProductsAndSeesLaterUnlocks) {
    Build({{"ProductData_bread", "MarketSectionData_bakery", true},
           {"ProductData_fish", "MarketSectionData_fish", true},
           {"ProductData_cake", "MarketSectionData_bakery", false},
           {"ProductData_bun", "MarketSectionData_bakery", true}},
          {{"MarketSectionData_bakery"}, {"MarketSectionData_fish"}});
    ProductProvider provider("MarketSectionData_bakery", *service);
    EXPECT_EQ(Ids(provider.SectionProducts()),
              (std::vector<std::string>{"ProductData_bread", "ProductData_cake", "ProductData_bun"}));
    EXPECT_EQ(Drawn(provider), (std::set<std::string>{"ProductData_bread", "ProductData_bun"}));

    service->UnlockProduct(*Find("ProductData_cake"));
    EXPECT_EQ(Drawn(provider),
              (std::set<std::string>{"ProductData_bread", "ProductData_cake", "ProductData_bun"}));
    EXPECT_EQ(sections["MarketSectionData_bakery"]->ProductProvider().GetProduct()->MarketSectionId(),
              "MarketSectionData_bakery")
        << "the section's own provider";
}

TEST_F(ProductProviderTest, ASectionWithoutUnlockedProductsGetsNone) {
    Build({{"ProductData_cake", "MarketSectionData_bakery", false}}, {{"MarketSectionData_bakery"}});
    ProductProvider provider("MarketSectionData_bakery", *service);
    // The two nulls in this test differ in cause: here the section's one product is locked, while
    // below no product carries the section id.
    EXPECT_EQ(provider.GetProduct(), nullptr);
    ProductProvider elsewhere("MarketSectionData_nowhere", *service);
    EXPECT_TRUE(elsewhere.SectionProducts().empty());
    EXPECT_EQ(elsewhere.GetProduct(), nullptr);
}

} // namespace
} // namespace Larkspur::Market::Products
