/*
 * Loads the good fixture content and its market scene into a world, then checks what the loader
 * built against the values authored in the JSON. The fixture constructor registers the test types
 * and fills the database, so a test starts with loaded content and an empty world. Tests about the
 * scene then call Load and look objects up by slash-separated path. The run-time instance and
 * unknown-scene tests skip that step and work on the empty world. References are compared by
 * address, which tells the right object apart from an equal copy.
 */
#include "ContentTestTypes.h"
#include "engine/World.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace {

using namespace ContentTest;
using Engine::SceneObject;
using Engine::World;
using Engine::Content::ContentDatabase;
using Engine::Content::ContentProblem;
using Engine::Content::TypeRegistry;

const std::filesystem::path goodFolder = std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / "content/good";

// The tolerance is absolute and applies to each component, since positions and angles that pass
// through float and quaternion maths rarely match exactly. Angles are compared as plain numbers,
// so -180 and 180 count as different.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// GoogleTest builds a new fixture for each test, so objects destroyed or fields changed in one
// test cannot reach another.
class ContentSceneTest : public ::testing::Test {
protected:
    // Types are registered before Load because the files name their types and the database
    // resolves those names through the registry. EXPECT is used since GoogleTest's fatal
    // assertions cannot be used in a constructor.
    ContentSceneTest() {
        RegisterTestTypes(registry);
        EXPECT_EQ(content.Load(goodFolder), std::vector<ContentProblem>{});
        world.GetLog().SetEcho(false);
    }

    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a reference. The streamed path tells which lookup failed.
    SceneObject& Object(std::string_view path) {
        SceneObject* object = world.FindObject(path);
        EXPECT_TRUE(object) << path;
        return *object;
    }
    // Goes through Object first, so a missing object and a missing component are reported as
    // separate failures. One path can serve several types: Customer A yields both its Customer and
    // its Mover.
    template <class T> T& Get(std::string_view path) {
        T* component = Object(path).GetComponent<T>();
        EXPECT_TRUE(component) << path;
        return *component;
    }
    // The size is asserted before roots[0] is read. An ASSERT here ends this helper, not the test
    // that called it.
    void Load() {
        const auto result = Engine::Content::LoadScene(world, content, "scenes/market.json");
        EXPECT_EQ(result.problems, std::vector<ContentProblem>{});
        ASSERT_EQ(result.roots.size(), 2u);
        EXPECT_EQ(result.roots[0]->Name(), "Services");
    }

    // Declaration order matters: content is constructed from registry, so registry must come
    // first. Destruction runs in reverse, which takes down the world and its components before the
    // assets and the registry.
    TypeRegistry registry;
    ContentDatabase content{registry};
    World world;
};

TEST_F(ContentSceneTest, ObjectsCarryTheirAuthoredProperties) {
    Load();
    EXPECT_EQ(Object("Market").Layer(), 3);
    EXPECT_FALSE(Object("Market/Bakery/Sign").ActiveSelf());
    EXPECT_TRUE(Object("Market/Bakery/Desk 1").ActiveInHierarchy());
    const Engine::Transform& desk = Object("Market/Bakery/Desk 1").GetTransform();
    EXPECT_TRUE(Near(desk.LocalPosition(), {1, 0, 2}));
    // Angles are in degrees, here a quarter turn about the y axis.
    EXPECT_TRUE(Near(desk.LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(desk.LocalScale(), {2, 2, 2}));
    // Template instances keep the template's tag and children and take the instance's placement.
    EXPECT_EQ(Object("Market/Bakery/Customer A").Tag(), "Customer");
    EXPECT_TRUE(Near(Object("Market/Bakery/Customer A").GetTransform().LocalPosition(), {3, 0, 0}));
    // The hat's position is relative to its customer, so placing an instance moves the root and
    // leaves the child's local offset as the template has it.
    EXPECT_TRUE(Near(Object("Market/Bakery/Customer B/Hat").GetTransform().LocalPosition(), {0, 1.8f, 0}));
    EXPECT_TRUE(world.FindObject("Market/Bakery/Customer B/Balloon"));
}

TEST_F(ContentSceneTest, ComponentFieldsAndReferencesResolve) {
    Load();
    const Desk& desk = Get<Desk>("Market/Bakery/Desk 1");
    // The scalar values expected here all differ from Desk's defaults (1 slot, 5 seconds, not
    // elite, no rounding), so a field the loader left unread would fail.
    EXPECT_EQ(desk.queueSlots, 4);
    EXPECT_FLOAT_EQ(desk.serviceTime, 3.5f);
    EXPECT_TRUE(desk.elite);
    EXPECT_EQ(desk.rounding, Rounding::Round);
    EXPECT_TRUE(Near(desk.offset, {0.5f, 0, -0.5f}));
    // The field is a quaternion, so it is turned back into Euler degrees to compare with a half
    // turn about y.
    EXPECT_TRUE(Near(Engine::Transform::QuatToEuler(desk.facing), {0, 180, 0}));
    // Equality of pointers: the desk must share the database's own asset, not hold a copy with the
    // same contents.
    EXPECT_EQ(desk.earnings, content.Find("data/desk-earnings.json"));
    EXPECT_EQ(desk.cashierLocator.Get(), &Object("Market/Bakery/Cashier"));
    // A component reference must lead to the component on the named object, not to the object
    // itself as cashierLocator does.
    EXPECT_EQ(desk.queue.Get(), &Get<Queue>("Market/Bakery/Queue"));
    ASSERT_EQ(desk.activeWhenUnlocked.size(), 2u);
    EXPECT_EQ(desk.activeWhenUnlocked[0].Get(), &Object("Market/Bakery/Sign"));
    // A reference into a template instance.
    EXPECT_EQ(desk.activeWhenUnlocked[1].Get(), &Object("Market/Bakery/Customer A/Hat"));
    ASSERT_EQ(desk.regulars.size(), 2u);
    EXPECT_EQ(desk.regulars[0].Get(), &Get<Customer>("Market/Bakery/Customer A"));
    EXPECT_EQ(desk.regulars[1].Get(), &Get<Customer>("Market/Bakery/Customer B"));

    const Spawner& spawner = Get<Spawner>("Market");
    ASSERT_EQ(spawner.customerPrefabs.size(), 1u);
    // The spawner holds the template itself, ready for instantiating, and not an object made from
    // it.
    EXPECT_EQ(spawner.customerPrefabs[0], content.FindTemplate("templates/customer.json"));
}

TEST_F(ContentSceneTest, EachInstanceResolvesItsOwnReferencesAndTakesItsOverrides) {
    Load();
    const Customer& a = Get<Customer>("Market/Bakery/Customer A");
    const Customer& b = Get<Customer>("Market/Bakery/Customer B");
    // Both customers come from one template, so a reference inside it must be redirected to the
    // matching child of each instance. Resolving it once for the template would make A and B share
    // a hat.
    EXPECT_EQ(a.hat.Get(), &Object("Market/Bakery/Customer A/Hat"));
    EXPECT_EQ(b.hat.Get(), &Object("Market/Bakery/Customer B/Hat"));
    EXPECT_EQ(a.mover.Get(), &Get<Mover>("Market/Bakery/Customer A"));
    EXPECT_EQ(b.mover.Get(), &Get<Mover>("Market/Bakery/Customer B"));

    // Overridden on A only: its speed and its hat's active flag.
    EXPECT_FLOAT_EQ(a.speed, 2.5f);
    // 1.5 is the template's speed, not the default of 1 in Customer, so this also shows that
    // template values were read.
    EXPECT_FLOAT_EQ(b.speed, 1.5f);
    EXPECT_FALSE(Object("Market/Bakery/Customer A/Hat").ActiveSelf());
    EXPECT_TRUE(Object("Market/Bakery/Customer B/Hat").ActiveSelf());
    // Overridden on B only: the other component, and an asset reference.
    EXPECT_FLOAT_EQ(Get<Mover>("Market/Bakery/Customer A").stride, 0.5f);
    // The template gives a stride of 0.5 in place of Mover's default 0.25; only B raises it to
    // 0.75.
    EXPECT_FLOAT_EQ(Get<Mover>("Market/Bakery/Customer B").stride, 0.75f);
    // The part after # picks one asset out of a file that holds several.
    EXPECT_EQ(a.favourite, content.Find("data/products.json#ProductInfo_bread"));
    EXPECT_EQ(b.favourite, content.Find("data/products.json#ProductInfo_cake"));
}

TEST_F(ContentSceneTest, AwakeSeesFilledFieldsAndReferences) {
    Load();
    const Desk& desk = Get<Desk>("Market/Bakery/Desk 1");
    // Awake copied the field when it ran, so 4 rather than the default 1 proves the fields were
    // filled by then.
    EXPECT_EQ(desk.queueSlotsAtAwake, 4);
    EXPECT_TRUE(desk.referencesAtAwake);
    const Customer& a = Get<Customer>("Market/Bakery/Customer A");
    // A count, not a flag, so that waking the component a second time would be caught.
    EXPECT_EQ(a.awakeCount, 1);
    EXPECT_FLOAT_EQ(a.speedAtAwake, 2.5f); // the override, not the template's value
    EXPECT_TRUE(a.moverAtAwake);
}

TEST_F(ContentSceneTest, CallbackListInvokesItsBoundActionsInOrder) {
    Load();
    Desk& desk = Get<Desk>("Market/Bakery/Desk 1");
    ASSERT_EQ(desk.onPurchased.Size(), 4u);
    EXPECT_EQ(desk.onPurchased.Calls()[1].action, "PlaySound(asset)");
    // The player sits under the other root, so the desk's calls reach across the scene.
    const SoundPlayer& player = Get<SoundPlayer>("Services");
    EXPECT_FALSE(Object("Market/Bakery/Sign").ActiveSelf());

    desk.onPurchased.Invoke();
    EXPECT_TRUE(Object("Market/Bakery/Sign").ActiveSelf());
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(player.played[0], content.Find("data/sounds.json#1"));
    // Ping adds one and PingTimes adds its argument; together the bound calls add 11 for one
    // Invoke.
    EXPECT_EQ(player.pings, 11);

    // A call whose target is gone is skipped; the others still run.
    world.DestroyImmediate(Object("Market/Bakery/Sign"));
    desk.onPurchased.Invoke();
    // The second Invoke adds the same 11 again, 11 + 11 = 22, although the Sign call no longer has
    // a target.
    EXPECT_EQ(player.pings, 22);
}

// Instantiates straight from the template with no scene loaded, so no overrides apply and the
// template's own values are expected.
TEST_F(ContentSceneTest, RunTimeInstancesAreIndependent) {
    const auto customer = content.FindTemplate("templates/customer.json");
    ASSERT_TRUE(customer);
    SceneObject& parent = world.CreateObject("Crowd");
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    SceneObject& first = world.Instantiate(*customer, &parent, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    SceneObject& second = world.Instantiate(*customer, &parent, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(&first, &second);
    EXPECT_EQ(first.Name(), "Customer");
    EXPECT_EQ(first.Parent(), &parent);
    EXPECT_TRUE(first.ActiveInHierarchy());
    EXPECT_TRUE(Near(second.GetTransform().Position(), {5, 0, 0}));

    Customer& one = *first.GetComponent<Customer>();
    Customer& two = *second.GetComponent<Customer>();
    // The hat reference is checked against the instance's own child, as for the scene's customers,
    // but through Instantiate instead of LoadScene.
    EXPECT_EQ(one.hat.Get(), first.FindChild("Hat"));
    EXPECT_EQ(two.hat.Get(), second.FindChild("Hat"));
    EXPECT_EQ(one.mover.Get(), first.GetComponent<Mover>());
    EXPECT_EQ(two.mover.Get(), second.GetComponent<Mover>());
    EXPECT_FLOAT_EQ(one.speedAtAwake, 1.5f);
    EXPECT_TRUE(one.moverAtAwake);
    // Asset references are shared; the fields are each instance's own.
    EXPECT_EQ(one.favourite, two.favourite);
    EXPECT_EQ(one.favourite, content.Find("data/products.json#ProductInfo_bread"));
    one.speed = 9;
    EXPECT_FLOAT_EQ(two.speed, 1.5f);
    // The reference is copied out first because destroying first also destroys the component that
    // holds one.hat. The copy must then turn false by itself, while the second instance's hat
    // stays valid.
    const Engine::Ref<SceneObject> firstHat = one.hat;
    world.DestroyImmediate(first);
    EXPECT_FALSE(firstHat);
    EXPECT_TRUE(two.hat);
}

// The database loaded without problems in the constructor, so the single problem comes from
// LoadScene, which reports the requested path and creates no roots.
TEST_F(ContentSceneTest, AnUnknownSceneIsAProblem) {
    const auto result = Engine::Content::LoadScene(world, content, "scenes/nowhere.json");
    EXPECT_TRUE(result.roots.empty());
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].file, "scenes/nowhere.json");
}

} // namespace
