/*
 * Pins down the order in which component hooks run, and how activity, destruction, tags and
 * parenting affect them. A recording component writes each hook it receives into a journal that
 * the fixture points at its own log, and tests compare that log with an exact sequence. Awake and
 * OnEnable run during the call that adds or activates a component, while Start, Update and
 * destruction wait for World::Step(). Many tests clear the log after setup so that just the later
 * hooks are compared.
 */
#include "engine/World.h"
#include "support/LogExpectations.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Engine::Component;
using Engine::SceneObject;
using Engine::World;

// Where recorders write. It points at the running fixture's log and is null outside a test, in
// which case hooks go unrecorded.
std::vector<std::string>* journal = nullptr;

// Writes "tag.hook" for every hook it overrides. The tag tells several recorders apart in one log,
// and updates can be read without going through the journal.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* hook) {
        if (journal) {
            journal->push_back(tag_ + "." + hook);
        }
    }
    std::string tag_;
};

// Overrides no hook, so it stands for a component that has nothing to do each frame.
class Idle : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { journal = &log; }
    // Runs before the members are destroyed, so hooks called while the world is torn down find a
    // null journal and are dropped.
    ~LifecycleTest() override { journal = nullptr; }
    std::vector<std::string> log;
    World world;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    SceneObject& object = world.CreateObject("A");
    object.AddComponent<Recorder>();
    // Both hooks ran inside AddComponent(), since the object is active. Start waits for the first
    // step and runs once, ahead of the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate", "r.Update", "r.LateUpdate"}));
    log.clear();
    world.Destroy(object);
    EXPECT_TRUE(log.empty()) << "destruction is deferred to the end of the frame";
    world.Step(1.0f / 60);
    // An object marked for destruction still gets its full last frame before OnDisable and
    // OnDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(world.RootObjects().empty());
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    // The child itself is never switched off; having an inactive parent is enough to hold back its
    // hooks and updates.
    SceneObject& child = world.CreateObject("Child", &parent);
    auto& recorder = child.AddComponent<Recorder>();
    EXPECT_TRUE(log.empty());
    world.Step(0.1f);
    EXPECT_EQ(recorder.updates, 0);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    // Awake runs once in a component's life, whereas OnEnable and OnDisable follow every change of
    // activity.
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButAwakes) {
    SceneObject& object = world.CreateObject("A");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>();
    // Disabled while the object is still inactive, so that activation meets a disabled component:
    // it gets Awake but neither OnEnable, Start nor Update.
    recorder.SetEnabled(false);
    object.SetActive(true);
    world.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake"}));
    recorder.SetEnabled(true);
    world.Step(0.1f);
    EXPECT_EQ(recorder.updates, 1);
}

TEST_F(LifecycleTest, DestroyedTargetClearsRef) {
    SceneObject& object = world.CreateObject("A");
    Engine::Ref<Recorder> ref(&object.AddComponent<Recorder>());
    Engine::Ref<SceneObject> objectRef(&object);
    world.Destroy(object);
    // A reference stays valid until the destruction is carried out at the end of the frame, then
    // turns empty for the object and its components alike.
    EXPECT_TRUE(ref);
    world.Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
}

TEST_F(LifecycleTest, ComponentWithoutUpdateLeavesTheUpdateList) {
    SceneObject& object = world.CreateObject("A");
    object.AddComponent<Idle>();
    auto& recorder = object.AddComponent<Recorder>();
    world.Step(0.1f);
    world.Step(0.1f);
    // The idle component comes first on the same object. Dropping it from the updates must neither
    // skip the recorder after it nor mark the idle one as disabled.
    EXPECT_EQ(recorder.updates, 2);
    EXPECT_EQ(object.GetComponent<Idle>()->Enabled(), true);
}

TEST_F(LifecycleTest, PauseEventsReachActiveComponents) {
    SceneObject& active = world.CreateObject("A");
    active.AddComponent<Recorder>("a");
    SceneObject& inactive = world.CreateObject("B");
    inactive.AddComponent<Recorder>("b");
    inactive.SetActive(false);
    // Drops the setup hooks, including the OnDisable of the object just deactivated.
    log.clear();
    world.PostApplicationPause(true);
    world.PostApplicationPause(false);
    // Posting only queues the events. Delivery hands them out in posting order and needs no world
    // step.
    world.DeliverPlatformEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, FindWithTagFollowsTagsActivityAndDestruction) {
    SceneObject& first = world.CreateObject("First");
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    // Tagged before First although created after it, so the lookup below shows that the order of
    // tagging decides, not the order of creation.
    child.SetTag("Player");
    first.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &child) << "the first tagged";
    EXPECT_EQ(world.FindWithTag("Untagged"), nullptr) << "the default tag is no tag";
    parent.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), &first) << "an inactive one is passed over";
    parent.SetActive(true);
    child.SetTag("Enemy");
    EXPECT_EQ(world.FindWithTag("Player"), &first);
    EXPECT_EQ(world.FindWithTag("Enemy"), &child);
    // The child carrying the tag is not destroyed directly, which checks that the tag lookup also
    // forgets descendants.
    world.Destroy(parent);
    world.Step(0.1f);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr) << "destroyed with its parent";
    first.SetTag("Untagged");
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
}

// Of 40 roots, each with a child, every fifth survives: 8 stay and 32 go, one per frame, so gaps
// open throughout the world's internal lists.
TEST_F(LifecycleTest, ManyDestructionsLeaveTheSurvivorsTheirEventsInCreationOrder) {
    std::vector<SceneObject*> survivors;
    for (int i = 0; i < 40; ++i) {
        SceneObject& object = world.CreateObject(std::to_string(i) + " object");
        object.AddComponent<Recorder>(std::to_string(i));
        world.CreateObject("Child", &object).AddComponent<Recorder>(std::to_string(i) + "c");
        if (i % 5 == 0) {
            survivors.push_back(&object);
        }
    }
    std::vector<Engine::Ref<SceneObject>> gone;
    // Iterates over a copy, because the steps inside the loop remove destroyed roots from the
    // world's own list. Each root is destroyed in its own turn, so the pointers still to come
    // remain valid.
    for (SceneObject* root : std::vector<SceneObject*>(world.RootObjects())) {
        if (std::find(survivors.begin(), survivors.end(), root) == survivors.end()) {
            gone.emplace_back(root);
            world.Destroy(*root);
        }
        // Destroyed a few at a time, frame by frame.
        world.Step(0.1f);
    }
    for (const auto& ref : gone) {
        EXPECT_FALSE(ref);
    }
    log.clear();
    world.PostApplicationPause(true);
    world.DeliverPlatformEvents();
    std::vector<std::string> expected;
    // Expects 0, 0c, 5, 5c and so on up to 35c: 16 entries, each parent directly before its child,
    // as they were created.
    for (int i = 0; i < 40; i += 5) {
        expected.push_back(std::to_string(i) + ".Pause");
        expected.push_back(std::to_string(i) + "c.Pause");
    }
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, LookupsUpAndDownTheHierarchy) {
    SceneObject& root = world.CreateObject("Root");
    SceneObject& mid = world.CreateObject("Mid", &root);
    SceneObject& leaf = world.CreateObject("Leaf", &mid);
    auto& top = root.AddComponent<Idle>();
    auto& bottom = leaf.AddComponent<Recorder>();
    EXPECT_EQ(leaf.GetComponentInParent<Idle>(), &top);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &bottom);
    mid.SetActive(false);
    // The leaf is inactive through its parent, and the search skips inactive objects unless true
    // is passed. The path lookup further down finds it regardless.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &bottom);
    EXPECT_EQ(world.FindObject("Root/Mid/Leaf"), &leaf);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, SetParentKeepsWorldPlacementWhenAsked) {
    // Announced up front because the refused SetParent() at the end of the test logs this error.
    TestLog::ExpectError("Cannot make an object a child of itself or of its own descendant");
    SceneObject& a = world.CreateObject("A");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject& b = world.CreateObject("B");
    b.GetTransform().SetLocalPosition({1, 2, 3});
    // With true the world position is kept and the local one recomputed: 1 - 10 = -9 on x.
    b.SetParent(&a, true);
    EXPECT_NEAR(b.GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(b.GetTransform().LocalPosition().x, -9, 1e-5);
    SceneObject& c = world.CreateObject("C");
    c.GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local position is kept, so the object moves in the world: 10 + 1 = 11 on x.
    c.SetParent(&a, false);
    EXPECT_NEAR(c.GetTransform().Position().x, 11, 1e-5);
    a.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(c.GetTransform().Position().x, 1, 1e-5) << "children follow their parent";
    // c is already a child of a, so this would close a loop. The call is refused and a stays a
    // root.
    a.SetParent(&c);
    EXPECT_EQ(a.Parent(), nullptr) << "cycles are refused";
}

} // namespace
