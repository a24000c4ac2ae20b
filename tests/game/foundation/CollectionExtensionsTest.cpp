/*
 * Pins the behaviour of the two collection helpers, Random and ForEach. Random takes vectors and
 * spans, either with a given generator or, with an Engine::World alive, without one, and falls
 * back to the element type's empty value when there is nothing to pick.
 */
#include "game/foundation/CollectionExtensions.h"

#include "engine/World.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace Orlo::Modules::CollectionUtils {
namespace {

struct Product {
    std::string name;
};

TEST(CollectionExtensionsTest, RandomOfAnEmptyCollectionIsTheEmptyValue) {
    Engine::Random random;
    // An empty collection is a normal input here. A caller cannot tell 0 or an empty string picked
    // from a list from the result for an empty list.
    EXPECT_EQ(CollectionExtensions::Random(std::vector<Product*>{}, random), nullptr);
    EXPECT_EQ(CollectionExtensions::Random(std::vector<int>{}, random), 0);
    EXPECT_EQ(CollectionExtensions::Random(std::vector<std::string>{}, random), "");
    EXPECT_EQ(CollectionExtensions::Random(std::span<const int>{}, random), 0);

    // The form without a generator is called only while a World exists, so one is created first.
    Engine::World world;
    EXPECT_EQ(CollectionExtensions::Random(std::vector<Product*>{}), nullptr);
}

TEST(CollectionExtensionsTest, RandomOfOneElementIsAlwaysThatElement) {
    Product only{"Bread"};
    const std::vector<Product*> products = {&only};
    const int numbers[] = {42};
    Engine::World world;
    for (int draw = 0; draw < 8; ++draw) {
        EXPECT_EQ(CollectionExtensions::Random(products, world.GetRandom()), &only);
        EXPECT_EQ(CollectionExtensions::Random(std::span<const int>(numbers), world.GetRandom()), 42);
        EXPECT_EQ(CollectionExtensions::Random(products), &only);
    }
}

TEST(CollectionExtensionsTest, RandomPicksOnlyElementsOfTheCollection) {
    const std::vector<std::string> names = {"Milk", "Cheese", "Butter"};
    Engine::World world;
    // The draws check membership only; nothing here requires that all three names turn up.
    for (int draw = 0; draw < 16; ++draw) {
        const std::string picked = CollectionExtensions::Random(names);
        EXPECT_TRUE(picked == "Milk" || picked == "Cheese" || picked == "Butter") << picked;
    }
}

TEST(CollectionExtensionsTest, ForEachVisitsEveryElementInIndexOrder) {
    std::vector<int> values = {3, 1, 2};
    std::vector<int> seen;
    CollectionExtensions::ForEach(values, [&](int& value) {
        seen.push_back(value);
        // Writing through the reference changes the vector itself, while seen keeps the values
        // copied before the change.
        value *= 10;
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(values, (std::vector<int>{30, 10, 20}));
}

} // namespace
} // namespace Orlo::Modules::CollectionUtils
