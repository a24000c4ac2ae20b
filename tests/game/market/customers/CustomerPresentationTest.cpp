// The customer's presentation: the animation controller on the real customer animator, the poses
// it drives, the carried product and the product-picked effect, on the shipped customer template
// walking through a small market. Every World is stepped at a fixed 1/60 s.
#include "CustomerTestMarket.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentTemplate.h"
#include "engine/render/HeadlessRenderDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"
#include "game/GameContent.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"
#include "game/market/customers/interactions/EatingInteraction.h"
#include "game/market/customers/presentation/AttachToRootBone.h"
#include "game/market/customers/presentation/CustomerAnimationController.h"
#include "game/market/customers/presentation/CustomerEffects.h"
#include "game/market/products/Product.h"
#include "game/market/products/ProductData.h"
#include "game/visuals/EffectGroup.h"
#include "game/visuals/ScalePunch.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Larkspur::Market::Customers {
namespace {

using Engine::Animator;
using Engine::SceneObject;
using Presentation::AttachToRootBone;
using Presentation::CustomerAnimationController;
using Presentation::CustomerEffects;
using Testing::CustomerTestMarket;
using Testing::kFrame;
using Testing::kFramesPerSecond;

constexpr int kBody = CustomerAnimationController::BodyLayer;
constexpr int kHands = CustomerAnimationController::HandsLayer;

// The shipped content, loaded once: its customer template and animator are what the game uses.
const GameContent& Shipped() {
    static const std::unique_ptr<GameContent> content = [] {
        auto loaded = std::make_unique<GameContent>();
        const auto problems = loaded->Load(LARKSPUR_CONTENT_DIR);
        EXPECT_TRUE(problems.empty()) << problems.size() << " content problems";
        return loaded;
    }();
    return *content;
}

std::shared_ptr<const Engine::AnimatorController> CustomerAnimator() {
    return Shipped().Database().Find<Engine::AnimatorController>("data/animation/customer.json");
}

// An animator with the customer's controller and the animation controller beside it.
struct ControllerRig {
    Engine::World world;
    Animator* animator = nullptr;
    CustomerAnimationController* controller = nullptr;

    ControllerRig() {
        world.GetLog().SetEcho(false);
        SceneObject& object = world.CreateObject("Customer");
        animator = &object.AddComponent<Animator>();
        animator->controller = CustomerAnimator();
        controller = &object.AddComponent<CustomerAnimationController>();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
};

TEST(CustomerAnimationController, FindsTheAnimatorAndWritesTheWalkAndInteractionParameters) {
    ControllerRig rig;
    ASSERT_NE(CustomerAnimator(), nullptr);
    EXPECT_EQ(rig.controller->GetAnimator(), rig.animator);
    EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kBody).IsName("Walk"));
    EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kHands).IsName("None"));

    rig.controller->SetCustomerVelocity(0.75f);
    rig.controller->SetInteractionSpeed(2.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Velocity"), 0.75f);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("InteractionSpeed"), 2.0f);
    // The walk cycle runs at the walk blend's rate: standing still, it stops.
    rig.Step(6);
    const float walked = rig.animator->GetCurrentStateInfo(kBody).normalizedTime;
    EXPECT_GT(walked, 0.0f);
    rig.controller->SetCustomerVelocity(0.0f);
    rig.Step(6);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateInfo(kBody).normalizedTime, walked);
    EXPECT_EQ(rig.world.GetLog().Count(Engine::LogLevel::Warning), 0u);
}

TEST(CustomerAnimationController, BodyStatesCrossFadeInAFifthOfASecond) {
    struct Case {
        const char* to;
        bool useDefault;
        const char* from;
    };
    for (const Case& c : {Case{"SelectProduct", false, "Walk"}, Case{"Eat", false, "Walk"},
                          Case{"Walk", true, "SelectProduct"}}) {
        SCOPED_TRACE(c.to);
        ControllerRig rig;
        rig.controller->SetInteractionSpeed(1.0f);
        if (std::string(c.from) != "Walk") {
            rig.animator->Play(c.from, kBody);
        }
        if (c.useDefault) {
            rig.controller->SetDefaultAnimationState();
        } else {
            rig.controller->SetAnimationState(c.to);
        }
        // At once: fading from the old state into the new one, which starts at its beginning.
        EXPECT_TRUE(rig.animator->IsInTransition(kBody));
        EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kBody).IsName(c.from));
        EXPECT_TRUE(rig.animator->GetNextStateInfo(kBody).IsName(c.to));
        // Halfway after 0.1 s, whatever the states' lengths.
        rig.Step(6);
        const Engine::AnimatorLayerPose half = rig.animator->GetLayerPose(kBody);
        EXPECT_NEAR(half.nextWeight, 0.5f, 0.01f);
        rig.Step(5);
        EXPECT_TRUE(rig.animator->IsInTransition(kBody)) << "still fading after 11 frames";
        rig.Step(2);
        EXPECT_FALSE(rig.animator->IsInTransition(kBody)) << "done after 13 frames";
        EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kBody).IsName(c.to));
        // The hands are not touched by the body.
        EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kHands).IsName("None"));
    }
}

TEST(CustomerAnimationController, HandsStatesSwitchAtOnceAndRestartFromTheirBeginning) {
    ControllerRig rig;
    rig.controller->SetInteractionSpeed(1.0f);
    rig.controller->SetHandsState("HoldFork");
    EXPECT_FALSE(rig.animator->IsInTransition(kHands));
    EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kHands).IsName("HoldFork"));
    rig.Step(30);
    EXPECT_GT(rig.animator->GetCurrentStateInfo(kHands).normalizedTime, 0.3f);
    // The same state again starts over.
    rig.controller->SetHandsState("HoldFork");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateInfo(kHands).normalizedTime, 0.0f);
    rig.controller->SetDefaultHandsState();
    EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kHands).IsName("None"));
    EXPECT_FALSE(rig.animator->IsInTransition(kHands));
    // The body stays where it was.
    EXPECT_TRUE(rig.animator->GetCurrentStateInfo(kBody).IsName("Walk"));
    EXPECT_FALSE(rig.animator->IsInTransition(kBody));
}

TEST(CustomerAnimationController, WithoutAnAnimatorEveryCallDoesNothing) {
    Engine::World world;
    world.GetLog().SetEcho(false);
    auto& controller = world.CreateObject("Customer").AddComponent<CustomerAnimationController>();
    controller.SetCustomerVelocity(1.0f);
    controller.SetAnimationState("Eat");
    controller.SetHandsState("HoldPlate");
    controller.SetDefaultAnimationState();
    world.Step(kFrame);
    EXPECT_EQ(controller.GetAnimator(), nullptr);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Warning), 0u);
}

// A hierarchy for the bone attachment:
//   Model
//     Arm (inactive when asked)
//       Bone            <- the first "Bone" in hierarchy order
//     Spine
//       Bone
//     Item (AttachToRootBone)
//       Bone            <- its own, never a candidate
struct BoneRig {
    Engine::World world;
    SceneObject* model = nullptr;
    SceneObject* armBone = nullptr;
    SceneObject* spineBone = nullptr;
    SceneObject* item = nullptr;

    explicit BoneRig(bool armActive, const char* itemChild = "Bone") {
        world.GetLog().SetEcho(false);
        model = &world.CreateObject("Model");
        model->GetTransform().SetPosition({1, 0, 0});
        SceneObject& arm = world.CreateObject("Arm", model);
        armBone = &world.CreateObject("Bone", &arm);
        armBone->GetTransform().SetLocalPosition({0, 1, 0});
        arm.SetActive(armActive);
        SceneObject& spine = world.CreateObject("Spine", model);
        spineBone = &world.CreateObject("Bone", &spine);
        spineBone->GetTransform().SetLocalPosition({0, 2, 0});
        item = &world.CreateObject("Item", model);
        world.CreateObject(itemChild, item);
        item->GetTransform().SetPosition({3, 1, 1});
        item->AddComponent<AttachToRootBone>();
    }
};

TEST(AttachToRootBone, OnItsFirstFrameMovesUnderTheFirstActiveBoneKeepingItsPlace) {
    struct Case {
        bool armActive;
        const char* expected; // "arm", "spine"
    };
    for (const Case& c : {Case{true, "arm"}, Case{false, "spine"}}) {
        SCOPED_TRACE(c.expected);
        BoneRig rig(c.armActive);
        EXPECT_EQ(rig.item->Parent(), rig.model) << "nothing happens before the first frame";
        rig.world.Step(kFrame);
        SceneObject* expected = std::string(c.expected) == "arm" ? rig.armBone : rig.spineBone;
        EXPECT_EQ(rig.item->Parent(), expected);
        EXPECT_TRUE(
            glm::all(glm::epsilonEqual(rig.item->GetTransform().Position(), glm::vec3(3, 1, 1), 1e-5f)));
    }
}

TEST(AttachToRootBone, WithoutABoneNamedSoTheObjectStaysWhereItIs) {
    Engine::World world;
    world.GetLog().SetEcho(false);
    SceneObject& model = world.CreateObject("Model");
    world.CreateObject("Spine", &model);
    SceneObject& item = world.CreateObject("Item", &model);
    SceneObject& own = world.CreateObject("Bone", &item); // its own child does not count
    item.GetTransform().SetPosition({2, 0, 0});
    item.AddComponent<AttachToRootBone>();
    world.Step(kFrame);
    EXPECT_EQ(item.Parent(), &model);
    EXPECT_EQ(own.Parent(), &item);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(item.GetTransform().Position(), glm::vec3(2, 0, 0), 1e-6f)));
}

// The shipped customer, spawned in the test market and initialized with its section. The market is
// drawn (on a device that keeps nothing): its parts are posed only then.
struct ShippedCustomer {
    Engine::HeadlessRenderDevice device;
    std::unique_ptr<CustomerTestMarket> owned;
    CustomerTestMarket& market;
    SceneObject* object = nullptr;
    Customer* customer = nullptr;
    Animator* animator = nullptr;

    explicit ShippedCustomer(const Testing::MarketOptions& options)
        : owned(std::make_unique<CustomerTestMarket>(options)), market(*owned) {
        market.World().GetSystem<Engine::RenderSystem>().SetDevice(&device);
        Spawn();
    }
    ~ShippedCustomer() { market.World().GetSystem<Engine::RenderSystem>().SetDevice(nullptr); }
    ShippedCustomer(const ShippedCustomer&) = delete;
    ShippedCustomer& operator=(const ShippedCustomer&) = delete;

    void Spawn() {
        const auto prefab = Shipped().Database().FindTemplate("templates/customer.json");
        EXPECT_TRUE(prefab);
        object = &market.World().Instantiate(*prefab, &market.SectionObject(), CustomerTestMarket::SpawnA,
                                             glm::quat(1, 0, 0, 0));
        customer = object->GetComponent<Customer>();
        animator = object->GetComponent<Animator>();
        customer->Initialize(market.Section());
    }
    SceneObject& Part(std::string_view path) {
        Engine::Transform* found = object->GetTransform().Find(path);
        if (found == nullptr) {
            ADD_FAILURE() << "no part " << path;
            return *object;
        }
        return found->GetSceneObject();
    }
    // The product visuals wherever the bone attachment put them.
    SceneObject& ProductVisuals() { return *object->GetComponent<CustomerEffects>()->productVisuals.Get(); }
    // The burst of sparks over the hands, played when a product is picked.
    bool Sparking() { return Part("Model/Bone/Held/Sparks").ActiveSelf(); }
};

TEST(CustomerPresentation, AShopperWalksWithItsBasketPicksAndCarriesItsProduct) {
    const Testing::MarketOptions shop;
    ShippedCustomer shopper(shop);
    Customer& customer = *shopper.customer;
    Animator& animator = *shopper.animator;
    ASSERT_EQ(customer.AnimationController(), shopper.object->GetComponent<CustomerAnimationController>());

    // Initialized with the basket: the hands hold it at once; nothing chosen, nothing shown.
    EXPECT_TRUE(animator.GetCurrentStateInfo(kHands).IsName("HoldBasket"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(kBody).IsName("Walk"));
    SceneObject& productVisuals = shopper.ProductVisuals();
    EXPECT_FALSE(productVisuals.ActiveSelf());

    // Its first frame hangs the carried things on the bone; walking, the body bobs and sways.
    shopper.market.Step();
    SceneObject& held = shopper.Part("Model/Bone/Held");
    EXPECT_TRUE(shopper.Part("Model/Bone/Held/Basket").ActiveSelf());
    Engine::Transform& body = shopper.Part("Model/Body").GetTransform();
    const float restHeight = 0.55f;
    float highest = 0.0f;
    float mostTilt = 0.0f;
    float fastest = 0.0f;
    ASSERT_GT(shopper.market.StepUntil(
                  [&] {
                      fastest = std::max(fastest, animator.GetFloat("Velocity"));
                      highest = std::max(highest, body.LocalPosition().y - restHeight);
                      mostTilt = std::max(mostTilt, std::abs(body.LocalEulerAngles().z > 180.0f
                                                                 ? body.LocalEulerAngles().z - 360.0f
                                                                 : body.LocalEulerAngles().z));
                      return customer.behaviors.InteractionBehavior()->Interacting();
                  },
                  20 * kFramesPerSecond),
              0);
    EXPECT_GT(fastest, 0.5f) << "the walk blend follows the agent";
    // Both hands are forward on the basket (their rest is at the sides, 0.1 m forward).
    EXPECT_GT(shopper.Part("Model/Left hand").GetTransform().LocalPosition().z, 0.25f);
    EXPECT_GT(shopper.Part("Model/Right hand").GetTransform().LocalPosition().z, 0.25f);
    EXPECT_GT(highest, 0.04f) << "the body bobs on its steps";
    EXPECT_GT(mostTilt, 3.0f) << "and sways";
    EXPECT_TRUE(held.ActiveInHierarchy());

    // At the shelf: the body fades into picking while the hands keep the basket.
    EXPECT_TRUE(animator.GetNextStateInfo(kBody).IsName("SelectProduct") ||
                animator.GetCurrentStateInfo(kBody).IsName("SelectProduct"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(kHands).IsName("HoldBasket"));
    EXPECT_FALSE(productVisuals.ActiveSelf());
    EXPECT_FALSE(shopper.Sparking());

    // The product is picked: it shows in the basket in its colour, pops, and sparks burst over the
    // hands; the body goes back to walking.
    const glm::vec3 restScale = productVisuals.GetTransform().LocalScale();
    ASSERT_GT(
        shopper.market.StepUntil([&] { return customer.Product().Value() != nullptr; }, 5 * kFramesPerSecond),
        0);
    Products::IProduct* product = customer.Product().Value();
    EXPECT_TRUE(productVisuals.ActiveSelf());
    EXPECT_TRUE(productVisuals.ActiveInHierarchy());
    const glm::vec4 tint = productVisuals.GetComponent<Engine::MeshRenderer>()->Tint();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(glm::vec3(tint), product->Color(), 1e-6f)));
    EXPECT_TRUE(shopper.Sparking());
    EXPECT_TRUE(animator.GetNextStateInfo(kBody).IsName("Walk"));
    shopper.market.Step(6);
    EXPECT_GT(glm::length(productVisuals.GetTransform().LocalScale() - restScale), 0.01f) << "popping";
    shopper.market.Step(kFramesPerSecond);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(productVisuals.GetTransform().LocalScale(), restScale, 1e-5f)));
    EXPECT_FALSE(shopper.Sparking()) << "the burst is over";
    EXPECT_TRUE(productVisuals.ActiveSelf()) << "carried to the desk";
    EXPECT_EQ(shopper.market.Log().Count(Engine::LogLevel::Warning), 0u);
}

TEST(CustomerPresentation, AnEaterGetsItsFoodInTheProductsColourOnlyWhenItPays) {
    ShippedCustomer eater(Testing::EatingMarket());
    for (Interactions::EatingInteraction* seat : eater.market.seats) {
        seat->handsAnimationName = "HoldFork"; // as the shipped tables author it
    }
    Customer& customer = *eater.customer;
    Animator& animator = *eater.animator;
    SceneObject& fullPlate = eater.Part("Model/Held/FullPlate");
    // No held item yet: free hands, nothing shown.
    EXPECT_TRUE(animator.GetCurrentStateInfo(kHands).IsName("None"));
    EXPECT_FALSE(fullPlate.ActiveSelf());
    ASSERT_GT(
        eater.market.StepUntil([&] { return customer.Product().Value() != nullptr; }, 40 * kFramesPerSecond),
        0);
    // Paid: the full plate in both hands, its food in the product's colour, and the pop.
    EXPECT_TRUE(fullPlate.ActiveSelf());
    EXPECT_TRUE(animator.GetCurrentStateInfo(kHands).IsName("HoldPlate"));
    const glm::vec4 food =
        eater.Part("Model/Bone/Held/FullPlate/Food").GetComponent<Engine::MeshRenderer>()->Tint();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(glm::vec3(food), customer.Product().Value()->Color(), 1e-6f)));
    EXPECT_TRUE(eater.Sparking());
    // The basket's good is never seen by a customer without a basket.
    EXPECT_FALSE(eater.ProductVisuals().ActiveInHierarchy());

    // At the seat: eating, the hands lift the fork; afterwards the empty plate.
    ASSERT_GT(eater.market.StepUntil([&] { return animator.GetCurrentStateInfo(kHands).IsName("HoldFork"); },
                                     40 * kFramesPerSecond),
              0);
    eater.market.Step(15);
    EXPECT_TRUE(animator.GetCurrentStateInfo(kBody).IsName("Eat"));
    // The right hand goes up to the mouth and back once per loop; the left one keeps the plate.
    Engine::Transform& right = eater.Part("Model/Right hand").GetTransform();
    Engine::Transform& left = eater.Part("Model/Left hand").GetTransform();
    float highest = 0.0f;
    float lowest = 10.0f;
    for (int frame = 0; frame < 90; ++frame) {
        eater.market.Step();
        highest = std::max(highest, right.LocalPosition().y);
        lowest = std::min(lowest, right.LocalPosition().y);
    }
    EXPECT_GT(highest, 1.05f) << "at the mouth";
    EXPECT_LT(lowest, 0.95f) << "back at the plate";
    EXPECT_LT(left.LocalPosition().y, 0.9f);
    ASSERT_GT(eater.market.StepUntil([&] { return eater.Part("Model/Bone/Held/EmptyPlate").ActiveSelf(); },
                                     20 * kFramesPerSecond),
              0);
    EXPECT_FALSE(eater.Part("Model/Bone/Held/FullPlate").ActiveSelf());
    EXPECT_TRUE(animator.GetCurrentStateInfo(kHands).IsName("HoldPlate"));
    EXPECT_EQ(eater.market.Log().Count(Engine::LogLevel::Warning), 0u);
}

// A customer object made in code with its effects, activated only once the effects are set up (so
// they are created with a product or without one).
struct EffectsRig {
    Engine::World world;
    SceneObject* object = nullptr;
    SceneObject* visuals = nullptr;
    Customer* customer = nullptr;
    CustomerEffects* effects = nullptr;
    int fired = 0;
    Products::Product apples{MakeProductData({0.9f, 0.3f, 0.3f})};
    Products::Product carrots{MakeProductData({0.9f, 0.6f, 0.3f})};

    static std::shared_ptr<Products::ProductData> MakeProductData(const glm::vec3& color) {
        auto data = std::make_shared<Products::ProductData>();
        data->color = color;
        return data;
    }

    explicit EffectsRig(bool withProduct) {
        world.GetLog().SetEcho(false);
        object = &world.CreateObject("Customer");
        object->SetActive(false);
        visuals = &world.CreateObject("Product", object);
        customer = &object->AddComponent<Customer>();
        effects = &object->AddComponent<CustomerEffects>();
        effects->productVisuals = visuals;
        effects->onProductPicked.onInvoke.Add("Counter", "Count()", [this] { ++fired; });
        if (withProduct) {
            customer->SetProduct(&apples);
        }
        object->SetActive(true);
    }
};

TEST(CustomerEffects, ShowTheProductAndFireOnEveryProductNeverOnNone) {
    EffectsRig rig(false);
    EXPECT_FALSE(rig.visuals->ActiveSelf()) << "hidden when created";
    EXPECT_EQ(rig.fired, 0);
    rig.customer->SetProduct(&rig.apples);
    EXPECT_TRUE(rig.visuals->ActiveSelf());
    EXPECT_EQ(rig.fired, 1);
    rig.customer->SetProduct(&rig.carrots);
    EXPECT_EQ(rig.fired, 2);
    rig.customer->SetProduct(nullptr);
    EXPECT_EQ(rig.fired, 2) << "none does nothing";
    EXPECT_TRUE(rig.visuals->ActiveSelf()) << "and hides nothing";
}

TEST(CustomerEffects, AProductPresentWhenCreatedIsShownAtOnce) {
    EffectsRig rig(true);
    EXPECT_TRUE(rig.visuals->ActiveSelf());
    EXPECT_EQ(rig.fired, 1);
}

TEST(EffectGroup, SpawnsItsPrefabAtItsParentAndRaisesItsEvent) {
    struct Case {
        bool prefab;
        bool spawnAsChild;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "prefab " << c.prefab << ", as child " << c.spawnAsChild);
        Engine::World world;
        world.GetLog().SetEcho(false);
        SceneObject& parent = world.CreateObject("Hands");
        parent.GetTransform().SetPositionAndRotation({2, 1, 3}, Engine::Transform::EulerToQuat({0, 90, 0}));
        Visuals::EffectGroup group;
        int raised = 0;
        group.onInvoke.Add("Counter", "Count()", [&] { ++raised; });
        group.effectsParent = &parent;
        group.spawnAsChild = c.spawnAsChild;
        if (c.prefab) {
            group.prefab = Shipped().Database().FindTemplate("templates/shelf.json");
            ASSERT_TRUE(group.prefab);
        }
        SceneObject* spawned = group.Invoke(world);
        EXPECT_EQ(raised, 1);
        if (!c.prefab) {
            EXPECT_EQ(spawned, nullptr);
            EXPECT_EQ(parent.GetTransform().ChildCount(), 0u);
            continue;
        }
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->Parent(), c.spawnAsChild ? &parent : nullptr);
        EXPECT_TRUE(
            glm::all(glm::epsilonEqual(spawned->GetTransform().Position(), glm::vec3(2, 1, 3), 1e-5f)));
        EXPECT_GT(glm::dot(spawned->GetTransform().Forward(), parent.GetTransform().Forward()), 0.999f);
    }
}

TEST(EffectGroup, WithNothingSetDoesNothing) {
    Engine::World world;
    world.GetLog().SetEcho(false);
    const Visuals::EffectGroup group;
    EXPECT_EQ(group.Invoke(world), nullptr);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Warning), 0u);
}

} // namespace
} // namespace Larkspur::Market::Customers
