/*
 * Tests how MonoSingleton services come into being, are found and end, along with two classes
 * built on it, MonoRepository and GlobalParameters. A service registers in its own creation step
 * or is looked up, or made, when GetInstance is called first; in either case OnInitialize and
 * OnAwake run once per instance. The test services write to a shared trace, which shows the order
 * across services, and count their own calls, which shows repeats. Destruction takes effect at the
 * end of a frame, so tests step the world before they check it.
 */
#include "game/foundation/MonoSingleton.h"

#include "engine/World.h"
#include "game/foundation/GlobalParameters.h"
#include "game/foundation/MonoRepository.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Larkspur {
namespace {

// What the test services did, in order, across all of them.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class TargetService : public MonoSingleton<TargetService> {
public:
    // The counts belong to the instance, so a duplicate's calls can be told apart from those of
    // the registered one, which the shared trace cannot do.
    int initializeCount = 0;
    int awakeCount = 0;

protected:
    void OnInitialize() override {
        ++initializeCount;
        Trace().push_back("Target.OnInitialize");
    }
    void OnAwake() override {
        ++awakeCount;
        Trace().push_back("Target.OnAwake");
    }
};

// Asks for TargetService in its own set-up, as services that use each other do.
class AskingService : public MonoSingleton<AskingService> {
public:
    int initializeCount = 0;
    int awakeCount = 0;
    TargetService* target = nullptr;

protected:
    void OnInitialize() override {
        ++initializeCount;
        Trace().push_back("Asker.OnInitialize");
    }
    void OnAwake() override {
        ++awakeCount;
        Trace().push_back("Asker.OnAwake");
        // This request is made in the middle of the asker's own set-up, when the target's creation
        // step may not have run yet.
        target = TargetService::GetInstance();
        Trace().push_back(target ? "Asker got Target" : "Asker got none");
    }
};

class ShelfRepository : public MonoRepository<ShelfRepository, std::string> {};

class MonoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trace is static and outlives a test, so entries left by an earlier test in the same
        // process would break the comparisons.
        Trace().clear();
        world.GetLog().SetEcho(false);
    }

    // A root "Scene", inactive, holding "Asker" then "Target": activating it runs both creation steps.
    Engine::SceneObject& BuildInactiveScene(Engine::World& into) {
        Engine::SceneObject& scene = into.CreateObject("Scene");
        // The scene has to be inactive before the components are added. Under an active parent
        // each service would run its creation step at once, and the asker would make its request
        // before the target existed.
        scene.SetActive(false);
        into.CreateObject("Asker", &scene).AddComponent<AskingService>();
        into.CreateObject("Target", &scene).AddComponent<TargetService>();
        return scene;
    }

    Engine::World world;
};

TEST_F(MonoSingletonTest, ServiceAskedForBeforeItsCreationStepIsFoundInTheSceneAndInitialisedOnce) {
    Engine::SceneObject& scene = BuildInactiveScene(world);
    // Looking up the component directly does not register it, so Exists is still false before
    // activation.
    auto* sceneTarget = world.FindObject("Scene/Target")->GetComponent<TargetService>();
    EXPECT_FALSE(TargetService::Exists());

    scene.SetActive(true);

    // The asker's request initialises the target early, in the middle of the asker's OnAwake. The
    // target's OnAwake still waits for its own creation step, so a service obtained during set-up
    // is initialised but may not be awake yet.
    const std::vector<std::string> expected = {
        "Asker.OnInitialize", "Asker.OnAwake", "Target.OnInitialize", "Asker got Target", "Target.OnAwake",
    };
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(AskingService::GetInstance()->target, sceneTarget);
    EXPECT_EQ(TargetService::GetInstance(), sceneTarget);
    EXPECT_EQ(sceneTarget->initializeCount, 1);
    EXPECT_EQ(sceneTarget->awakeCount, 1);
    EXPECT_EQ(world.FindObject("[TargetService]"), nullptr) << "the scene's instance is used, none is made";
    EXPECT_EQ(world.RootObjects().size(), 1u);

    world.Step(1.0f / 60.0f);
    EXPECT_EQ(sceneTarget->initializeCount, 1);
    EXPECT_EQ(sceneTarget->awakeCount, 1);
}

TEST_F(MonoSingletonTest, ServiceAskedForWithNoneInTheSceneIsCreatedOnAnObjectNamedAfterItsType) {
    TargetService* created = TargetService::GetInstance();

    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(TargetService::Exists());
    EXPECT_EQ(created->GetSceneObject().Name(), "[TargetService]");
    // No frame has been stepped, so both hooks must have run before GetInstance returned.
    EXPECT_EQ(created->initializeCount, 1);
    EXPECT_EQ(created->awakeCount, 1);
    EXPECT_EQ((std::vector<std::string>{"Target.OnInitialize", "Target.OnAwake"}), Trace());

    EXPECT_EQ(TargetService::GetInstance(), created);
    EXPECT_EQ(world.RootObjects().size(), 1u) << "asking again creates nothing";
    EXPECT_EQ(created->initializeCount, 1);
}

TEST_F(MonoSingletonTest, SecondInstanceInTheSceneWarnsAndIsDestroyedAtTheEndOfTheFrame) {
    auto& first = world.CreateObject("First").AddComponent<TargetService>();
    Engine::SceneObject& secondObject = world.CreateObject("Second Copy");
    auto& second = secondObject.AddComponent<TargetService>();
    // The Ref turns null once its object is destroyed. The plain references to the second object
    // and its service must not be used after the step below.
    const Engine::Ref<Engine::SceneObject> secondRef(&secondObject);

    const std::string expected =
        "Detected another valid instance of TargetService - the additional one (Second "
        "Copy) will be destroyed. There can only be once instance of a MonoSingleton.";
    std::vector<std::string> warnings;
    for (const Engine::LogEntry& entry : world.GetLog().Entries()) {
        if (entry.level == Engine::LogLevel::Warning) {
            warnings.push_back(entry.message);
        }
    }
    EXPECT_EQ(warnings, std::vector<std::string>{expected});
    // The duplicate is turned away before either hook runs, so code in OnInitialize or OnAwake can
    // rely on being the registered instance.
    EXPECT_EQ(second.initializeCount, 0);
    EXPECT_EQ(second.awakeCount, 0);
    EXPECT_EQ(TargetService::GetInstance(), &first);
    EXPECT_NE(secondRef.Get(), nullptr) << "destruction waits for the end of the frame";

    world.Step(1.0f / 60.0f);

    EXPECT_EQ(secondRef.Get(), nullptr);
    EXPECT_EQ(world.FindObject("Second Copy"), nullptr);
    EXPECT_EQ(TargetService::GetInstance(), &first);
    EXPECT_EQ(first.initializeCount, 1);
    EXPECT_EQ(first.awakeCount, 1);
}

TEST_F(MonoSingletonTest, DestroyingTheInstanceEndsItAndTheNextRequestMakesANewOne) {
    // Held through a Ref because the pointer would dangle after the step, while old.Get() can
    // still be asked.
    const Engine::Ref<TargetService> old(TargetService::GetInstance());
    world.Destroy(old->GetSceneObject());
    EXPECT_TRUE(TargetService::Exists()) << "still there until the end of the frame";

    world.Step(1.0f / 60.0f);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_FALSE(TargetService::Exists());

    TargetService* fresh = TargetService::GetInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(TargetService::Exists());
    EXPECT_EQ(fresh->GetSceneObject().Name(), "[TargetService]");
    EXPECT_EQ(fresh->initializeCount, 1);
    EXPECT_EQ(fresh->awakeCount, 1);
    // One root object is left, the new service's; the old one's object went with it.
    EXPECT_EQ(world.RootObjects().size(), 1u);
}

TEST_F(MonoSingletonTest, OutsideAPlayingWorldGetInstanceNeitherSearchesNorCreates) {
    Engine::Platform editing;
    editing.playing = false;
    // The fixture's playing world exists as well, but the requests below have to follow this newer
    // one, or the first would create a service.
    Engine::World editor(editing);
    editor.GetLog().SetEcho(false);

    EXPECT_EQ(TargetService::GetInstance(), nullptr);
    EXPECT_TRUE(editor.RootObjects().empty());

    Engine::SceneObject& scene = BuildInactiveScene(editor);
    // Creation steps run in this world too, so the asker makes its request here just as in a
    // playing world, but gets null. Services that ask for others in their set-up must be ready for
    // that outside play.
    scene.SetActive(true);
    auto* sceneTarget = editor.FindObject("Scene/Target")->GetComponent<TargetService>();

    // The asker's request came before the target's creation step: nothing was searched or made.
    EXPECT_EQ(AskingService::GetInstance()->target, nullptr);
    EXPECT_EQ(editor.FindObject("[TargetService]"), nullptr);
    // The target's own creation step still registered it, and a registered instance is returned.
    EXPECT_EQ(TargetService::GetInstance(), sceneTarget);
    EXPECT_EQ(sceneTarget->initializeCount, 1);
    EXPECT_EQ(sceneTarget->awakeCount, 1);
}

TEST_F(MonoSingletonTest, RepositoryKeepsEntitiesInRegistrationOrder) {
    ShelfRepository* shelves = ShelfRepository::GetInstance();
    ASSERT_NE(shelves, nullptr);
    EXPECT_EQ(shelves->GetSceneObject().Name(), "[ShelfRepository]");
    EXPECT_TRUE(shelves->Entities().empty());

    for (const char* name : {"Bakery", "Dairy", "Produce", "Frozen"}) {
        shelves->RegisterEntity(name);
    }
    shelves->UnregisterEntity("Dairy");
    // Removing a name that was never registered changes nothing.
    shelves->UnregisterEntity("Not registered");
    // Registering again appends, so Dairy ends up last and does not regain its old second place.
    shelves->RegisterEntity("Dairy");

    const std::vector<std::string> expected = {"Bakery", "Produce", "Frozen", "Dairy"};
    EXPECT_EQ(shelves->Entities(), expected);
    EXPECT_EQ(std::vector<std::string>(shelves->begin(), shelves->end()), expected);
}

TEST_F(MonoSingletonTest, GlobalParametersServeTheDefaultsUntilDataIsAssigned) {
    GlobalParameters* parameters = GlobalParameters::GetInstance();
    EXPECT_EQ(parameters->Parameters().BaseProductPrice(), 12.0);
    EXPECT_EQ(parameters->Parameters().EliteCashierSpeedMultiplier(), 1.25f);
    EXPECT_EQ(parameters->Parameters().EliteCashierEarningsMultiplier(), 1.25f);

    auto authored = std::make_shared<GlobalParametersData>();
    authored->baseProductPrice = 20;
    authored->eliteCashierSpeedMultiplier = 1.5f;
    // Assigning the data is enough, even after the defaults have been read, so the earlier answer
    // must not be cached. The address comparison below shows that the assigned object itself is
    // served and not a copy.
    parameters->globalParametersData = authored;
    EXPECT_EQ(&parameters->Parameters(), authored.get());
    EXPECT_EQ(parameters->Parameters().BaseProductPrice(), 20.0);
    EXPECT_EQ(parameters->Parameters().EliteCashierSpeedMultiplier(), 1.5f);
}

} // namespace
} // namespace Larkspur
