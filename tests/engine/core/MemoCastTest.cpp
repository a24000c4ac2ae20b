#include "engine/core/MemoCast.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Engine::MemoCast;

struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct IShout {
    virtual ~IShout() = default;
    virtual int Shout() const = 0;
};
struct Plain : Base {};
// The interface is the second base: a cast to it moves the pointer.
struct Loud : Base, IShout {
    int Shout() const override { return volume; }
    int volume = 7;
};
struct Louder final : Loud {};

// Every pairing of concrete type and target, asked twice so that the second answer comes from the memo,
// and in an order that mixes types, so that one type's answer is never read for another.
TEST(MemoCastTest, AnswersAsDynamicCastForEveryTypeAndTarget) {
    std::vector<std::unique_ptr<Base>> objects;
    for (int round = 0; round < 3; ++round) {
        objects.push_back(std::make_unique<Plain>());
        objects.push_back(std::make_unique<Louder>());
        objects.push_back(std::make_unique<Loud>());
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& object : objects) {
            Base* base = object.get();
            EXPECT_EQ(MemoCast<IShout>(base), dynamic_cast<IShout*>(base));
            EXPECT_EQ(MemoCast<Loud>(base), dynamic_cast<Loud*>(base));
            EXPECT_EQ(MemoCast<Louder>(base), dynamic_cast<Louder*>(base));
            EXPECT_EQ(MemoCast<Plain>(base), dynamic_cast<Plain*>(base));
            EXPECT_EQ(MemoCast<const IShout>(static_cast<const Base*>(base)),
                      dynamic_cast<const IShout*>(static_cast<const Base*>(base)));
            EXPECT_EQ(MemoCast<Base>(base), base);
        }
    }
    Loud loud;
    IShout* shout = MemoCast<IShout>(static_cast<Base*>(&loud));
    ASSERT_NE(shout, nullptr);
    EXPECT_NE(static_cast<void*>(shout), static_cast<void*>(&loud));
    EXPECT_EQ(shout->Shout(), 7);
    // Back from the moved pointer to the object.
    EXPECT_EQ(MemoCast<Loud>(shout), &loud);
    EXPECT_EQ(MemoCast<Plain>(shout), nullptr);
}

TEST(MemoCastTest, NullStaysNull) {
    EXPECT_EQ(MemoCast<IShout>(static_cast<Base*>(nullptr)), nullptr);
    EXPECT_EQ(MemoCast<Base>(static_cast<Base*>(nullptr)), nullptr);
}

} // namespace
