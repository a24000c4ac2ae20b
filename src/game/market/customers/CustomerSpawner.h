// CustomerSpawner: keeps a section populated. Below a section, it creates customers from its
// templates at random points of its spawn line, as children of itself, at random intervals, while
// fewer customers than the section's customer-count upgrade value are not yet leaving (leaving
// customers do not count, so more may be in the section at once).
//
// Every frame (from its first, while its object is active; it does not look at the section's
// unlock state):
//   1. forget the customers that have been destroyed;
//   2. count those that are not serviced or resigned;
//   3. if the customer-count value is above that count and spawnTimer has reached spawnDelay:
//      spawnTimer = 0, spawnDelay = a new random delay, spawn one customer;
//   4. spawnTimer += frame time, clamped to [0, spawnDelay].
// Both start at 0, so the first customer comes in the spawner's first frame; while the maximum is
// reached the timer waits full, so a customer comes in the first frame another one starts leaving.
// The delay is uniform in [minCustomerSpawnDelay, maxCustomerSpawnDelay] divided by the section's
// speed value at the time of the previous spawn.
//
// Spawning: a template chosen with equal chances, instantiated at a random point of spawnLocator
// with no rotation, initialized with the section in the same frame, and remembered. An empty
// template list (or an empty entry) logs "There are no defined customers for this spawner" on each
// attempt and the timer restarts as if a customer had come. Sound-behaviour choices: a template
// without a Customer, or a customer whose initialization fails (an unknown behaviour type), is
// logged and destroyed; a speed value of 0 or less leaves the delay unscaled; without a spawn line
// customers appear at the spawner's own position.
//
// Crowd room: while the navigation crowd is at its capacity limit no customer is made (and one made
// whose agent is refused anyway is destroyed at once), so every customer the spawner counts can walk
// and leave; one warning naming the section is logged until a customer is made again.
//
// Per frame the spawner allocates nothing; spawning and forgetting customers aside.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/foundation/Locator.h"

#include <memory>
#include <vector>

namespace Engine::Content {
class ContentTemplate;
}

namespace Larkspur::Upgrades {
class IUpgrade;
}

namespace Larkspur::Market {
class IMarketSection;
}

namespace Larkspur::Market::Customers {

class Customer;

class CustomerSpawner : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerSpawner>& d);

    static constexpr const char* NoCustomersMessage = "There are no defined customers for this spawner";

    // Authored.
    std::vector<std::shared_ptr<Engine::Content::ContentTemplate>> customerPrefabs;
    float minCustomerSpawnDelay = 1;
    float maxCustomerSpawnDelay = 5;
    Engine::Ref<LineLocator> spawnLocator;

    // Raised for each customer created, once it is initialized with its section.
    Engine::Event<Customer&> CustomerSpawned;

    // The customers this spawner created that still exist, oldest first.
    const std::vector<Engine::Ref<Customer>>& Customers() const { return customers; }
    // How many of them are not leaving yet.
    int ActiveCustomersCount() const;
    float SpawnDelay() const { return spawnDelay; }
    float SpawnTimer() const { return spawnTimer; }
    // Null before the first frame, or when the spawner stands below no section.
    IMarketSection* MarketSection() const { return marketSection; }

protected:
    void Start() override;
    void Update() override;

private:
    float NextSpawnDelay();
    void SpawnCustomer();
    void ReportNoRoomInCrowd();

    std::vector<Engine::Ref<Customer>> customers;
    IMarketSection* marketSection = nullptr; // above the spawner, so it outlives it
    Upgrades::IUpgrade* customerCountUpgrade = nullptr;
    float spawnDelay = 0;
    float spawnTimer = 0;
    bool crowdFullReported = false;
};

} // namespace Larkspur::Market::Customers
