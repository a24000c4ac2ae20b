/*
 * Checks which World `World::Current()` reports as Worlds are created and destroyed in different
 * orders: the newest one still alive, or null once none is left.
 */
#include "engine/World.h"

#include <gtest/gtest.h>
#include <memory>

namespace Engine {
namespace {

TEST(WorldCurrentTest, CurrentIsTheNewestLiveWorldWhateverOrderWorldsAreDestroyedIn) {
    EXPECT_EQ(World::Current(), nullptr);
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    EXPECT_EQ(World::Current(), second.get());

    first.reset();
    EXPECT_EQ(World::Current(), second.get());
    second.reset();
    EXPECT_EQ(World::Current(), nullptr) << "no World is left";

    auto third = std::make_unique<World>();
    auto fourth = std::make_unique<World>();
    // This time the newest goes first, so Current has to fall back to the older World that still
    // lives; merely clearing it on destruction would give null here.
    fourth.reset();
    EXPECT_EQ(World::Current(), third.get());
    third.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldCurrentTest, ReplacingAWorldLeavesNoneCurrentOnceTheReplacementGoes) {
    auto world = std::make_unique<World>();
    world = std::make_unique<World>(); // the replacement is built before the old World is destroyed
    EXPECT_EQ(World::Current(), world.get());
    world.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

} // namespace
} // namespace Engine
