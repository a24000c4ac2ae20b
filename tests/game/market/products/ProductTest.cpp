/*
 * One product is built from hand-made data and asked for its values, first as authored and then
 * after a translation table is set and its shared data record is edited, so names and sections
 * have to be looked up when asked for, not at construction.
 */
#include "game/market/products/Product.h"

#include "engine/content/LocalizationTable.h"
#include "game/foundation/Localization.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace Larkspur::Market::Products {
namespace {

TEST(ProductTest, ReadsItsDataAndTranslatesItsName) {
    Larkspur::Testing::GameWorld game;
    game.BuildGame();
    auto section = std::make_shared<MarketSectionData>();
    section->id = "MarketSectionData_bakery";
    auto data = std::make_shared<ProductData>();
    data->id = "ProductData_bread";
    data->marketSection = section;
    data->baseValueMultiplier = 1.5;
    data->unlockedAutomatically = false;
    data->nameTerm = "Products/Bread";
    data->icon = "sprites/bread.png";
    Product bread(data);
    EXPECT_EQ(bread.Id(), "ProductData_bread");
    EXPECT_EQ(bread.MarketSectionId(), "MarketSectionData_bakery");
    EXPECT_EQ(bread.BaseValueMultiplier(), 1.5);
    EXPECT_EQ(bread.Icon(), "sprites/bread.png");
    EXPECT_FALSE(bread.Unlocked()) << "starts as authored";
    EXPECT_EQ(bread.Name(), "Products/Bread") << "the term itself without a table";

    Engine::Content::LocalizationTable english("en");
    english.Set("Products/Bread", "Bread");
    // The product already exists here and has answered with its term once, so a name cached at
    // construction or at the first call would fail the next check.
    Localization::GetInstance()->SetTable(&english);
    EXPECT_EQ(bread.Name(), "Bread");

    data->marketSection = nullptr;
    EXPECT_EQ(bread.MarketSectionId(), "") << "a product without a section belongs to none";
}

} // namespace
} // namespace Larkspur::Market::Products
