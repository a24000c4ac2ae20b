/*
 * Turns an observer's view ray on two trigger boxes and checks which market section it reports as
 * current. Look moves and turns the observer and then steps the world, because the section is
 * worked out during a step; the tests read it afterwards from the observable value. The fixture's
 * constructor already takes one look from the origin, so a test starts with the first section
 * current.
 */
#include "game/market/triggers/SectionTrigger.h"

#include "engine/physics/BoxCollider.h"
#include "game/market/cashdesks/TestMarketSection.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace Larkspur;
using namespace Larkspur::Market;
using Larkspur::Testing::GameWorld;

// Two sections along +X, each with a trigger box around x = 10 and x = 30; the observer stands at
// the origin looking along +X (or elsewhere).
class SectionTriggerTest : public ::testing::Test {
protected:
    SectionTriggerTest() {
        game.BuildGame();
        first = &Section("First", 10);
        second = &Section("Second", 30);
        Engine::SceneObject& eye = game.World().CreateObject("Observer");
        // Inactive while it is set up, so that the initial section is already in place when the
        // observer becomes active.
        eye.SetActive(false);
        observer = &eye.AddComponent<Triggers::PlayerSectionObserver>();
        observer->initialSection = first;
        eye.SetActive(true);
        Look({1, 0, 0});
    }

    Market::Testing::TestMarketSection& Section(const std::string& name, float x) {
        auto& section = Market::Testing::AddSection(game.World(), name);
        section.Setup(Market::Testing::MakeSectionData("MarketSectionData_" + name));
        // Being a child of the section's object is the only link made here between the box and its
        // section. Boxes 4 wide at x = 10 and x = 30 span 8 to 12 and 28 to 32, so an observer at
        // x = 20 stands in the gap.
        Engine::SceneObject& trigger = game.World().CreateObject("Trigger", &section.GetSceneObject());
        trigger.GetTransform().SetPosition({x, 0, 0});
        trigger.AddComponent<Engine::BoxCollider>().size = {4, 4, 4};
        trigger.AddComponent<Triggers::SectionTrigger>();
        return section;
    }

    void Look(const glm::vec3& direction, const glm::vec3& from = {0, 0, 0}) {
        observer->GetTransform().SetPosition(from);
        // LookAt takes a point to face, not a direction: looking along -X from x = 20 aims at x =
        // 19.
        observer->GetTransform().LookAt(from + direction);
        game.Step(1.0f / 60);
    }

    GameWorld game;
    Market::Testing::TestMarketSection* first = nullptr;
    Market::Testing::TestMarketSection* second = nullptr;
    Triggers::PlayerSectionObserver* observer = nullptr;
};

TEST_F(SectionTriggerTest, FirstTriggerHitIsTheCurrentSection) {
    EXPECT_EQ(observer->Section().Value(), first) << "the nearer of the two triggers on the ray";
    Look({1, 0, 0}, {20, 0, 0});
    EXPECT_EQ(observer->Section().Value(), second);
}

TEST_F(SectionTriggerTest, LookingAtNothingKeepsTheLastSectionAndNotifiesOnlyChanges) {
    Look({1, 0, 0}, {20, 0, 0});
    int notifications = 0;
    auto subscription = observer->Section().Subscribe([&](IMarketSection* const&) { ++notifications; });
    // Straight up from x = 20 the ray meets neither box, and the look back finds the section
    // already held, so neither step notifies.
    Look({0, 1, 0}, {20, 0, 0});
    Look({1, 0, 0}, {20, 0, 0});
    EXPECT_EQ(observer->Section().Value(), second);
    EXPECT_EQ(notifications, 1) << "only the value handed at subscription";
    Look({-1, 0, 0}, {20, 0, 0});
    EXPECT_EQ(observer->Section().Value(), first);
    EXPECT_EQ(notifications, 2);
}

TEST_F(SectionTriggerTest, TheLayerMaskLeavesOutWhatStandsBetween) {
    // A crowd of colliders on another layer in front of the second section's trigger: more than the
    // observer's hit buffer holds.
    for (int i = 0; i < 12; ++i) {
        Engine::SceneObject& body = game.World().CreateObject("Customer " + std::to_string(i));
        body.SetLayer(8);
        // The bodies stand from x = 22 to 27.5 and are 0.4 wide, so the last ends at 27.7, short
        // of the trigger's near face at 28: the ray from x = 20 meets all twelve first.
        body.GetTransform().SetPosition({22.0f + 0.5f * static_cast<float>(i), 0, 0});
        body.AddComponent<Engine::BoxCollider>().size = {0.4f, 2, 0.4f};
    }
    Look({1, 0, 0}, {20, 0, 0});
    EXPECT_EQ(observer->Section().Value(), first) << "every hit is a customer: the section stays";
    // With only layer 0 in the mask, the customers on layer 8 no longer take up places in the hit
    // buffer, and the trigger behind them is found.
    observer->layerMask = Engine::LayerMask::FromLayer(0).value;
    Look({1, 0, 0}, {20, 0, 0});
    EXPECT_EQ(observer->Section().Value(), second);
}

} // namespace
