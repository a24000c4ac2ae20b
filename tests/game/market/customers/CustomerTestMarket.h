// A small market for customer tests, built in code: the game's services, a 30 x 30 m navigation
// floor, one real MarketSection (below its MarketLevel) with its four locators, shelves or seats,
// cash desks and products, and customers assembled in code the way a customer template assembles them (agent,
// customer, three behaviours, speed modifier, tap bonus, a recording animation controller and three
// held items). Tests step it at a fixed 1/60 s with bounded loops.
//
// Layout (y is up, every point on the floor unless said otherwise):
//   interaction wait (-4, 0, -4)      pre-desk wait (0, 0, 0)
//   shelves  (-3 + 3i, 0, -7), facing -z             seats (3 + 2i, 0, -4), facing -z, sharing
//   one table with an InteractableTarget; each seat's eating position is 1 m behind it, 0.5 m up
//   desk i: queue from (4i, 0, 5) backward along -z, cashier at (4i, 0, 7)
//   section exit (10, 0, -10)         resignation exit (-10, 0, 10)
//   spawn line (-8, 0, -8) to (-6, 0, -8)
#pragma once

#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/market/MarketSection.h"
#include "game/market/MarketSectionData.h"
#include "game/market/cashdesks/CashDesk.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerSectionSettings.h"
#include "game/market/customers/ICustomerAnimationController.h"
#include "game/market/customers/interactions/InteractionPointsCollection.h"
#include "game/market/products/IProduct.h"
#include "game/support/GameWorld.h"
#include "game/upgrades/values/UpgradedValueData.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Market::Customers::Interactions {
class DefaultInteraction;
class EatingInteraction;
class InteractableTarget;
} // namespace Larkspur::Market::Customers::Interactions

namespace Larkspur::Market::Customers::Testing {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSecond = 60;

// Records what the customer logic asks of its presentation.
class RecordingAnimationController : public Engine::Component, public ICustomerAnimationController {
public:
    // "body:<state>", "body:default", "hands:<state>", "hands:default", in call order.
    std::vector<std::string> calls;
    float customerVelocity = -1;
    float interactionSpeed = -1;

    void SetCustomerVelocity(float value) override { customerVelocity = value; }
    void SetInteractionSpeed(float value) override { interactionSpeed = value; }
    void SetAnimationState(const std::string& stateName) override {
        calls.push_back(std::string("body:").append(stateName));
    }
    void SetDefaultAnimationState() override { calls.emplace_back("body:default"); }
    void SetHandsState(const std::string& stateName) override {
        calls.push_back(std::string("hands:").append(stateName));
    }
    void SetDefaultHandsState() override { calls.emplace_back("hands:default"); }
};

struct MarketOptions {
    Customers::CustomerSectionSettings settings;
    int shelves = 2;
    int seats = 0;
    int desks = 1;
    int queueSlots = 3;
    bool desksUnlocked = true;
    float serviceTime = 1;
    float interactionTime = 0.5f;
    // The section's speed and customer-count values at level 0, and at level 1 and above.
    double speed = 1;
    double speedFromLevel1 = 1;
    double customerCount = 3;
    double customerCountFromLevel1 = 3;
    // The section's products, all unlocked, by their price multipliers.
    std::vector<double> products{1, 2};
};

// Pay first, then eat: two seats at one table, the plate after purchase, no shelves.
MarketOptions EatingMarket();

class CustomerTestMarket {
public:
    static constexpr glm::vec3 InteractionWait{-4, 0, -4};
    static constexpr glm::vec3 PreDeskWait{0, 0, 0};
    static constexpr glm::vec3 SectionExit{10, 0, -10};
    static constexpr glm::vec3 ResignationExit{-10, 0, 10};
    static constexpr glm::vec3 SpawnA{-8, 0, -8};
    static constexpr glm::vec3 SpawnB{-6, 0, -8};

    explicit CustomerTestMarket(const MarketOptions& options = {});

    Engine::World& World() { return game.World(); }
    Engine::Log& Log() { return game.Log(); }
    MarketSection& Section() { return *section; }
    Engine::SceneObject& SectionObject() { return section->GetSceneObject(); }

    // A customer assembled in code below parent (the section by default), its agent walking at
    // agentSpeed, then initialized.
    Customer& AddCustomer(const glm::vec3& position, Engine::SceneObject* parent = nullptr,
                          bool initialize = true, float agentSpeed = 3.5f);
    static RecordingAnimationController& Animation(Customer& customer);
    // The customer's held item shown now ("" when none).
    static std::string ShownHeldItem(const Customer& customer);

    void Step(int frames = 1) { game.Step(kFrame, frames); }
    // Steps until done() holds, at most maxFrames; the frames stepped, or -1 when it never held.
    template <class Done> int StepUntil(Done&& done, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Step();
            if (done()) {
                return frame;
            }
        }
        return -1;
    }

    double Money();
    const std::vector<Products::IProduct*>& SectionProducts();
    std::vector<Interactions::DefaultInteraction*> shelves;
    std::vector<Interactions::EatingInteraction*> seats;
    Interactions::InteractableTarget* table = nullptr;
    std::vector<CashDesks::CashDesk*> desks;
    // Times the table's callbacks ran.
    int tableActivations = 0;
    int tableDeactivations = 0;

private:
    Larkspur::Testing::GameWorld game;
    MarketSection* section = nullptr;
    std::shared_ptr<MarketSectionData> sectionData;
};

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b);

} // namespace Larkspur::Market::Customers::Testing
