/*
 * Builds the market that the customer tests run in. The constructor sets up the game, the floor,
 * the section's data and products, and then the section's objects while the section is still
 * inactive. Activating the section comes last, because it builds itself from whatever exists at
 * that moment. AddCustomer follows the same pattern for a customer: assemble inactive, activate,
 * then initialize with the section. The remaining functions read state back for the assertions.
 */
#include "game/market/customers/CustomerTestMarket.h"

#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Transform.h"
#include "game/economy/PlayerResources.h"
#include "game/foundation/Locator.h"
#include "game/market/MarketLevel.h"
#include "game/market/cashdesks/CashQueue.h"
#include "game/market/customers/CustomerClickBonusHandler.h"
#include "game/market/customers/CustomerHeldItem.h"
#include "game/market/customers/CustomerSpeedModifier.h"
#include "game/market/customers/behaviors/CustomerCashDeskBehavior.h"
#include "game/market/customers/behaviors/CustomerExitingBehavior.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"
#include "game/market/customers/interactions/DefaultInteraction.h"
#include "game/market/customers/interactions/EatingInteraction.h"
#include "game/market/customers/interactions/InteractableTarget.h"
#include "game/market/products/ProductService.h"
#include "game/upgrades/UpgradeData.h"
#include "game/upgrades/UpgradeService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Larkspur::Market::Customers::Testing {
namespace {

using Upgrades::Values::ConstValueData;

std::shared_ptr<ConstValueData> Constant(double value) {
    auto curve = std::make_shared<ConstValueData>();
    curve->value = value;
    return curve;
}

// value at level 0, fromLevel1 at every level above.
std::shared_ptr<ConstValueData> Stepped(double value, double fromLevel1) {
    auto curve = Constant(value);
    // The override is entered for level 1 only and carries on upwards. Stepped(3, 1) gives 3 at
    // level 0 and 1 once the level is set to 1.
    Upgrades::Values::UpgradedValueSetting levelOne;
    levelOne.level = 1;
    levelOne.overrideValue = true;
    levelOne.value = fromLevel1;
    curve->customLevelSettings.push_back(levelOne);
    return curve;
}

// Wraps a value curve in upgrade data of its own, so each upgrade has a separate definition. Three
// levels leave room for a test to move past level 0.
Upgrades::UpgradeDataSelector Selector(const std::string& id, std::shared_ptr<ConstValueData> value) {
    auto data = std::make_shared<Upgrades::UpgradeData>();
    data->id = id;
    data->maxLevel = 3;
    data->valuePerLevel = std::move(value);
    data->costPerLevel = Constant(10);
    Upgrades::UpgradeDataSelector selector;
    selector.upgradeData = std::move(data);
    return selector;
}

Engine::SceneObject& Child(Engine::World& world, Engine::SceneObject& parent, const std::string& name,
                           const glm::vec3& position, float yawDegrees = 0) {
    Engine::SceneObject& object = world.CreateObject(name, &parent);
    // Positions are world coordinates even though the object already has a parent. The callers
    // rely on this: a cashier below a desk at z = 6 is given z = 7, not an offset of 1.
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles({0, yawDegrees, 0});
    return object;
}

Locator& PointAt(Engine::World& world, Engine::SceneObject& parent, const std::string& name,
                 const glm::vec3& position) {
    return Child(world, parent, name, position).AddComponent<PointLocator>();
}

void AddHeldItem(Engine::World& world, Engine::SceneObject& model, const std::string& name,
                 const std::string& handsState) {
    auto& item = world.CreateObject(name, &model).AddComponent<CustomerHeldItem>();
    item.itemName = name;
    item.requiredHandsState = handsState;
}

} // namespace

// Desks are left at the default of one unlocked desk with three queue slots, so a new customer
// heads for the queue first. Callers may change the returned options before they build the market.
MarketOptions EatingMarket() {
    MarketOptions options;
    options.settings.behaviorType = CustomerBehaviorType::InteractWithProductAfterCashDesk;
    options.settings.initialHeldItem = "";
    options.settings.setHeldItemAfterPurchase = true;
    options.shelves = 0;
    options.seats = 2;
    return options;
}

// The order of the steps matters: the floor comes before any agent, the products before the
// section, and everything below the section before its activation.
CustomerTestMarket::CustomerTestMarket(const MarketOptions& options) {
    game.BuildGame();
    Engine::World& world = game.World();

    Engine::NavMeshSource floor;
    // One flat floor centred on the origin, 30 m a side, so x and z run from -15 to 15. The
    // locators, shelves, seats and spawn points must stay inside it.
    floor.floors.push_back({glm::vec3(0.0f), glm::vec3(30.0f, 0.0f, 30.0f), 0.0f});
    if (!world.GetSystem<Engine::NavigationSystem>().Build(floor)) {
        // Agents could not walk without a mesh, so a failed build ends the test at once instead of
        // showing up later as customers that never arrive.
        throw std::runtime_error("the test floor did not build");
    }

    const std::string sectionId = "MarketSectionData_test-section";
    // Shared with the level and the products below. The desk data is still added to this same
    // object further down, before the section becomes active.
    sectionData = std::make_shared<MarketSectionData>();
    sectionData->id = sectionId;
    sectionData->isUnlockedAutomatically = true;
    sectionData->earningsUpgrade = Selector("UpgradeData_test-earnings", Constant(1));
    sectionData->speedUpgrade =
        Selector("UpgradeData_test-speed", Stepped(options.speed, options.speedFromLevel1));
    sectionData->customerCountUpgrade = Selector(
        "UpgradeData_test-customers", Stepped(options.customerCount, options.customerCountFromLevel1));

    // Products of the section, before the section asks for its provider.
    auto settings = std::make_shared<Products::ProductDataSettings>();
    // One product per multiplier, numbered from 0. An empty list gives a section without products.
    for (std::size_t i = 0; i < options.products.size(); ++i) {
        auto product = std::make_shared<Products::ProductData>();
        product->id = "ProductData_test-" + std::to_string(i);
        product->marketSection = sectionData;
        product->baseValueMultiplier = options.products[i];
        settings->products.push_back(product);
    }
    Engine::SceneObject& productsObject = world.CreateObject("ProductService");
    // Kept inactive until the settings are assigned, so that the service finds its products when
    // it becomes active.
    productsObject.SetActive(false);
    productsObject.AddComponent<Products::ProductService>().settings = settings;
    productsObject.SetActive(true);

    // The section builds itself when its object becomes active, once everything below it exists.
    Engine::SceneObject& level = world.CreateObject("Market");
    level.AddComponent<MarketLevel>().sectionData = sectionData;
    Engine::SceneObject& sectionObject = world.CreateObject("Section", &level);
    sectionObject.SetActive(false);
    section = &sectionObject.AddComponent<MarketSection>();
    // Settings and locators are filled in while the section sleeps; set after the activation, they
    // would come too late for what the section builds then.
    section->customerSectionSettings = options.settings;
    Engine::SceneObject& locators = world.CreateObject("Locators", &sectionObject);
    section->locators.interactionPointsWaitLocator =
        &PointAt(world, locators, "InteractionWait", InteractionWait);
    section->locators.preCashDeskWaitLocator = &PointAt(world, locators, "PreDeskWait", PreDeskWait);
    section->locators.sectionExit = &PointAt(world, locators, "Exit", SectionExit);
    section->locators.resignationExit = &PointAt(world, locators, "ResignationExit", ResignationExit);

    for (int i = 0; i < options.shelves; ++i) {
        Engine::SceneObject& object = Child(world, sectionObject, "Shelf " + std::to_string(i),
                                            {-3.0f + 3.0f * static_cast<float>(i), 0, -7}, 180);
        auto& shelf = object.AddComponent<Interactions::DefaultInteraction>();
        shelf.interactionTime = options.interactionTime;
        shelves.push_back(&shelf);
    }
    if (options.seats > 0) {
        Engine::SceneObject& tableObject = Child(world, sectionObject, "Table", {4, 0, -6});
        table = &tableObject.AddComponent<Interactions::InteractableTarget>();
        // The callback captures this, so the market must stay at one address for as long as the
        // table lives.
        table->onActivated.Add("Table", "count", [this] { ++tableActivations; });
        table->onDeactivated.Add("Table", "count", [this] { ++tableDeactivations; });
        for (int i = 0; i < options.seats; ++i) {
            // Two seats land at x = 3 and x = 5, either side of the table at x = 4.
            const glm::vec3 position{3.0f + 2.0f * static_cast<float>(i), 0, -4};
            Engine::SceneObject& object =
                Child(world, sectionObject, "Seat " + std::to_string(i), position, 180);
            Engine::SceneObject& chair =
                Child(world, object, "Chair", position + glm::vec3(0, 0.5f, -1), 180);
            auto& seat = object.AddComponent<Interactions::EatingInteraction>();
            // Every seat points at the one table, so the table counts its users across seats.
            seat.targetObject = &tableObject;
            seat.eatingPosition = &chair;
            seat.interactionTime = options.interactionTime;
            seat.animationName = "Eat";
            seat.handsAnimationName = "Fork";
            seats.push_back(&seat);
        }
    }

    for (int i = 0; i < options.desks; ++i) {
        auto deskData = std::make_shared<CashDesks::CashDeskData>();
        deskData->id = "CashDeskData_test-" + std::to_string(i);
        deskData->isUnlockedAutomatically = options.desksUnlocked;
        deskData->earningsUpgrade = Selector(deskData->id + "-earnings", Constant(0));
        deskData->speedUpgrade = Selector(deskData->id + "-speed", Constant(1));
        // Must happen before the section is activated below, or the section would build itself
        // without this desk's data.
        sectionData->cashDesks.push_back(deskData);

        Engine::SceneObject& deskObject =
            Child(world, sectionObject, "Desk " + std::to_string(i), {4.0f * static_cast<float>(i), 0, 6});
        auto& desk = deskObject.AddComponent<CashDesks::CashDesk>();
        desk.serviceTime = options.serviceTime;
        // The cashier stands at z = 7 and the queue starts at z = 5, on opposite sides of the desk
        // at z = 6. Each further desk is 4 m along x.
        desk.cashierLocator = &Child(world, deskObject, "Cashier", {4.0f * static_cast<float>(i), 0, 7});
        auto& queue = Child(world, deskObject, "Queue", {4.0f * static_cast<float>(i), 0, 5})
                          .AddComponent<CashDesks::CashQueue>();
        queue.queueSlots = options.queueSlots;
        desk.cashQueue = &queue;
        desks.push_back(&desk);
    }

    // Wakes the section. From here on its content is fixed, and customers can be added.
    sectionObject.SetActive(true);
}

// Can be called repeatedly; the customer belongs to the world, and the reference is good only
// until the customer leaves and is destroyed. With initialize false the caller calls Initialize
// itself, which lets a test look at the state before it.
Customer& CustomerTestMarket::AddCustomer(const glm::vec3& position, Engine::SceneObject* parent,
                                          bool initialize, float agentSpeed) {
    Engine::World& world = game.World();
    Engine::SceneObject& object =
        world.CreateObject("Customer", parent ? parent : &section->GetSceneObject());
    // Keeps the components from waking one by one while their siblings and the behaviour pointers
    // are still missing.
    object.SetActive(false);
    object.GetTransform().SetPosition(position);
    // The speed is set before the activation because the speed modifier takes the agent's speed as
    // its base.
    object.AddComponent<Engine::NavMeshAgent>().SetSpeed(agentSpeed);
    auto& customer = object.AddComponent<Customer>();
    customer.behaviors.interactionBehavior = &object.AddComponent<Behaviors::CustomerInteractionBehavior>();
    customer.behaviors.cashDeskBehavior = &object.AddComponent<Behaviors::CustomerCashDeskBehavior>();
    customer.behaviors.exitingBehavior = &object.AddComponent<Behaviors::CustomerExitingBehavior>();
    object.AddComponent<CustomerSpeedModifier>();
    object.AddComponent<CustomerClickBonusHandler>();
    Engine::SceneObject& model = world.CreateObject("Model", &object);
    model.AddComponent<RecordingAnimationController>();
    AddHeldItem(world, model, "Basket", "HoldBasket");
    AddHeldItem(world, model, "FullPlate", "HoldPlate");
    AddHeldItem(world, model, "EmptyPlate", " ");
    object.SetActive(true);
    if (initialize) {
        // Comes after the activation, so the components are awake when the customer is given its
        // section.
        customer.Initialize(*section);
    }
    return customer;
}

// Looks below the customer because the controller sits on the child "Model". The result is
// dereferenced unchecked, so the customer must have been assembled with one, as AddCustomer does.
RecordingAnimationController& CustomerTestMarket::Animation(Customer& customer) {
    return *customer.GetComponentInChildren<RecordingAnimationController>();
}

std::string CustomerTestMarket::ShownHeldItem(const Customer& customer) {
    std::string shown;
    // The true includes inactive objects; the object's own flag then decides what counts as shown.
    // Several shown items are joined, as in "Basket,FullPlate", so an item left on by mistake
    // fails a comparison with a single name.
    for (CustomerHeldItem* item : customer.GetSceneObject().GetComponentsInChildren<CustomerHeldItem>(true)) {
        if (item->GetSceneObject().ActiveSelf()) {
            if (!shown.empty()) {
                shown.push_back(',');
            }
            shown.append(item->ItemName());
        }
    }
    return shown;
}

double CustomerTestMarket::Money() {
    return Economy::PlayerResources::GetInstance()->Money().Value();
}

const std::vector<Products::IProduct*>& CustomerTestMarket::SectionProducts() {
    return Products::ProductService::GetInstance()->Products();
}

// Leaves out the height, so a point off the floor compares by its place on the ground alone.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace Larkspur::Market::Customers::Testing
