/*
 * Tests which colliders a ray reports and in what order: filtering by layer and trigger, leaving
 * out inactive or destroyed ones, sorting by distance, and respecting the buffer size and distance
 * limit. Colliders are lined up along +z and a ray from the origin passes through them, so the
 * names returned by Cast read as the order of hits. Several tests change the scene between casts,
 * and their later expectations depend on the earlier steps.
 */
#include "PhysicsTestSupport.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using PhysicsTests::NameOf;
using PhysicsTests::PhysicsFixture;

// The near face of a unit box placed at z on this ray is hit at z - 0.5.
const Ray kForward{{0, 0, 0}, {0, 0, 1}};

class RaycastTest : public PhysicsFixture {
protected:
    // Returns the names in the order the query wrote them, so comparing lists checks both
    // selection and sorting. It sees at most 16 hits, more than any test here places on one ray.
    std::vector<std::string> Cast(const Ray& ray, LayerMask mask = LayerMask::Everything(),
                                  bool includeTriggers = true, float maxDistance = PhysicsSystem::kInfinity) {
        RaycastHit hits[16];
        const int count = Physics().RaycastNonAlloc(ray, hits, maxDistance, mask, includeTriggers);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back(NameOf(hits[i]));
        }
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST(LayerMaskTest, BitsPerLayer) {
    EXPECT_EQ(LayerMask::FromLayer(5).value, 32u);
    // Bits 0, 5 and 31 add up to 1 + 32 + 0x80000000, which also covers the top bit of the mask.
    EXPECT_EQ(LayerMask::FromLayers({0, 5, 31}).value, 0x8000'0021u);
    EXPECT_EQ(LayerMask::FromLayer(32), LayerMask::Nothing()) << "out of range layers are in no mask";
    EXPECT_EQ(LayerMask::FromLayer(-1), LayerMask::Nothing());
    // A plain number converts to a mask: 32 is bit 5 alone.
    const LayerMask authored = 32u;
    EXPECT_TRUE(authored.Contains(5));
    EXPECT_FALSE(authored.Contains(4));
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    EXPECT_TRUE((~authored).Contains(4));
    EXPECT_FALSE((~authored).Contains(5));
    // (2 | 4) & 4 leaves 4, which is layer 2 only.
    EXPECT_EQ((LayerMask::FromLayer(1) | LayerMask::FromLayer(2)) & LayerMask::FromLayer(2), LayerMask(4u));
}

TEST_F(RaycastTest, LayerMaskAndTriggerFilters) {
    AddBox("A", {0, 0, 2}, glm::vec3(1), 0);
    AddBox("B", {0, 0, 4}, glm::vec3(1), 3).isTrigger = true;
    AddBox("C", {0, 0, 6}, glm::vec3(1), 5);
    AddSphere("D", {0, 0, 8}, 0.5f, 3);
    // Layer 40 has no bit in a mask, so this box is missing from each expected list, even the one
    // for Everything.
    AddBox("OutOfRangeLayer", {0, 0, 10}, glm::vec3(1), 40);
    struct Case {
        LayerMask mask;
        bool includeTriggers;
        Names expected;
    };
    const Case cases[] = {
        {LayerMask::Everything(), true, {"A", "B", "C", "D"}},
        {LayerMask::Everything(), false, {"A", "C", "D"}},
        {LayerMask::FromLayer(3), true, {"B", "D"}},
        {LayerMask::FromLayer(3), false, {"D"}},
        {LayerMask::FromLayers({0, 5}), true, {"A", "C"}},
        {~LayerMask::FromLayer(0), true, {"B", "C", "D"}},
        {LayerMask::Nothing(), true, {}},
    };
    // The same five colliders serve all rows; only the query's arguments differ.
    for (const Case& c : cases) {
        EXPECT_EQ(Cast(kForward, c.mask, c.includeTriggers), c.expected)
            << "mask " << c.mask.value << ", triggers " << c.includeTriggers;
    }
    // The layer is read at query time.
    world.FindObject("A")->SetLayer(3);
    // B is a trigger and appears because Cast includes triggers by default.
    EXPECT_EQ(Cast(kForward, LayerMask::FromLayer(3)), (Names{"A", "B", "D"}));
}

TEST_F(RaycastTest, OnlyActiveAndEnabledCollidersAreHit) {
    SceneObject& group = world.CreateObject("Group");
    auto& a = AddBox("A", {0, 0, 2});
    auto& b = AddBox("B", {0, 0, 4});
    AddBox("C", {0, 0, 6}, glm::vec3(1), 0, &group);
    EXPECT_EQ(Physics().ColliderCount(), 3u);

    // Two ways out of the query: B's own component is disabled, while C goes because its parent is
    // inactive. Both also lower the collider count.
    b.SetEnabled(false);
    group.SetActive(false);
    EXPECT_EQ(Cast(kForward), (Names{"A"}));
    EXPECT_FALSE(b.IsRegistered());
    EXPECT_EQ(Physics().ColliderCount(), 1u);

    b.SetEnabled(true);
    group.SetActive(true);
    // The hits are sorted by distance, so registering again does not change this list.
    EXPECT_EQ(Cast(kForward), (Names{"A", "B", "C"}));

    // Created under an inactive parent: not hit until the parent is activated.
    group.SetActive(false);
    AddBox("D", {0, 0, 8}, glm::vec3(1), 0, &group);
    EXPECT_EQ(Cast(kForward), (Names{"A", "B"}));
    group.SetActive(true);
    EXPECT_EQ(Cast(kForward), (Names{"A", "B", "C", "D"}));

    world.Destroy(a.GetSceneObject());
    EXPECT_EQ(Cast(kForward), (Names{"A", "B", "C", "D"})) << "destruction waits for the end of the frame";
    world.Step(1.0f / 60);
    EXPECT_EQ(Cast(kForward), (Names{"B", "C", "D"}));
    // Destroys only the collider component, not its object, and this too takes effect at the end
    // of the stepped frame.
    world.Destroy(b);
    world.Step(1.0f / 60);
    EXPECT_EQ(Cast(kForward), (Names{"C", "D"})) << "a destroyed collider component leaves";
    EXPECT_EQ(Physics().ColliderCount(), 2u);
}

TEST_F(RaycastTest, NearestFirstAndTiesInRegistrationOrder) {
    // Registered far to near: the result is by distance whatever the registration.
    AddBox("Far", {0, 0, 9});
    AddSphere("Middle", {0, 0, 6});
    AddBox("Near", {0, 0, 3});
    EXPECT_EQ(Cast(kForward), (Names{"Near", "Middle", "Far"}));

    // Three shapes whose near faces are at the same distance.
    auto& x = AddBox("X", {0, 1, 1.5f});
    auto& y = AddBox("Y", {0, 1, 1.5f});
    AddBox("Z", {0, 1, 1.5f});
    // Runs one unit above the first three shapes, which reach only to y = 0.5, so it meets nothing
    // but X, Y and Z, each at distance 1.
    const Ray tie{{0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(Cast(tie), (Names{"X", "Y", "Z"}));
    // Re-enabling registers anew, after the others.
    x.SetEnabled(false);
    x.SetEnabled(true);
    EXPECT_EQ(Cast(tie), (Names{"Y", "Z", "X"}));
    // Switching the whole object off and on moves it to the back just as toggling the component
    // did.
    y.GetSceneObject().SetActive(false);
    y.GetSceneObject().SetActive(true);
    EXPECT_EQ(Cast(tie), (Names{"Z", "X", "Y"}));
    // Each tie is kept in order however many the buffer holds.
    RaycastHit hits[2];
    // With three equal distances and two slots, the last registered one, Y, is dropped.
    ASSERT_EQ(Physics().RaycastNonAlloc(tie, hits), 2);
    EXPECT_EQ(NameOf(hits[0]), "Z");
    EXPECT_EQ(NameOf(hits[1]), "X");
}

TEST_F(RaycastTest, BufferKeepsTheNearestAndIsNeverOverrun) {
    const float distances[] = {7, 2, 11, 5, 3, 9};
    for (float z : distances) {
        // The center is half a unit beyond z, so the near face, and with it the hit distance, is
        // exactly z.
        AddBox("At " + std::to_string(static_cast<int>(z)), {0, 0, z + 0.5f});
    }
    const Names nearestFirst = {"At 2", "At 3", "At 5", "At 7", "At 9", "At 11"};
    const float nearestDistances[] = {2, 3, 5, 7, 9, 11};
    // The sizes run from an empty buffer through too small and exactly six to larger than the
    // number of hits.
    for (std::size_t size = 0; size <= 8; ++size) {
        // The two extra entries lie outside the span passed below and would show a write past its
        // end.
        std::vector<RaycastHit> buffer(size + 2);
        const RaycastHit sentinel{nullptr, glm::vec3(-1), glm::vec3(-1), -1.0f};
        for (RaycastHit& hit : buffer) {
            hit = sentinel;
        }
        const int count = Physics().RaycastNonAlloc(kForward, std::span(buffer.data(), size));
        ASSERT_EQ(count, static_cast<int>(std::min<std::size_t>(size, 6))) << "buffer of " << size;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(NameOf(buffer[i]), nearestFirst[i]) << "buffer of " << size;
            EXPECT_FLOAT_EQ(buffer[i].distance, nearestDistances[i]);
        }
        // Starting at count covers the unused entries inside the span as well as the two behind
        // it; both kinds have to keep the sentinel.
        for (std::size_t i = count; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i].collider, nullptr) << "entry " << i << " beyond the count was written";
            EXPECT_EQ(buffer[i].distance, -1.0f);
        }
    }
    RaycastHit nearest;
    ASSERT_TRUE(Physics().Raycast(kForward, nearest));
    EXPECT_EQ(NameOf(nearest), "At 2");
}

TEST_F(RaycastTest, DistanceLimitAndDegenerateRays) {
    AddBox("Box", {0, 0, 5}); // near face at 4.5
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        bool hits;
    };
    const Case cases[] = {
        {"limit at the face is inclusive", kForward, 4.5f, true},
        {"limit short of the face", kForward, 4.49f, false},
        {"unlimited", kForward, PhysicsSystem::kInfinity, true},
        {"limit measured in world units for a long direction", {{0, 0, 0}, {0, 0, 10}}, 4.6f, true},
        {"negative limit", kForward, -1.0f, false},
        {"zero direction", {{0, 0, 0}, {0, 0, 0}}, 100.0f, false},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics().Raycast(c.ray, hit, c.maxDistance), c.hits) << c.name;
    }
    RaycastHit untouched{nullptr, glm::vec3(7), glm::vec3(7), 7.0f};
    // The ray starts above and beside the box and runs away from it, so this is a certain miss.
    EXPECT_FALSE(Physics().Raycast({{5, 5, 5}, {1, 0, 0}}, untouched));
    EXPECT_EQ(untouched.distance, 7.0f) << "a miss leaves the hit as it was";
}

} // namespace
