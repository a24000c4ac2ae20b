/*
 * Keeps a market section supplied with customers: while fewer than the customer-count upgrade's
 * value are still busy there, it creates one whenever a random delay has run out. Start finds the
 * section and the upgrade, and Update then drops dead references, counts, and perhaps spawns.
 * SpawnCustomer gives up at the first failed step and destroys the object if it was already made,
 * so a customer joins the list and is announced after its initialization has succeeded.
 */
#include "game/market/customers/CustomerSpawner.h"

#include "engine/World.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/foundation/CollectionExtensions.h"
#include "game/market/IMarketSection.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerExtensions.h"
#include "game/upgrades/IUpgrade.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

namespace Larkspur::Market::Customers {

void CustomerSpawner::Start() {
    marketSection = GetComponentInParent<IMarketSection>();
    if (!marketSection) {
        Engine::LogError(
            fmt::format("Customer spawner {} stands below no market section and spawns nobody", Name()),
            &GetSceneObject());
        return;
    }
    // This pointer doubles as the ready flag: while it is null Update returns early, which is why
    // the later methods use marketSection without testing it.
    customerCountUpgrade = &marketSection->Upgrades().CustomerCountUpgrade();
}

int CustomerSpawner::ActiveCustomersCount() const {
    int count = 0;
    for (const Engine::Ref<Customer>& ref : customers) {
        // Customers on their way out are not counted, so a replacement can arrive before they are
        // gone.
        if (const Customer* customer = ref.Get();
            customer && !CustomerExtensions::IsServicedOrResigned(*customer)) {
            ++count;
        }
    }
    return count;
}

void CustomerSpawner::Update() {
    if (!customerCountUpgrade) {
        return;
    }
    // Walks backwards so that an erase shifts only entries already visited.
    for (std::size_t i = customers.size(); i-- > 0;) {
        if (!customers[i].Get()) {
            customers.erase(customers.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const int notLeaving = ActiveCustomersCount();
    // The upgrade value may be fractional: 2.5 with two customers still allows a third, and three
    // stop the spawning.
    if (customerCountUpgrade->Value() > static_cast<double>(notLeaving) && spawnTimer >= spawnDelay) {
        // Timer and delay are renewed before the attempt, so a failed spawn waits out a new delay
        // instead of retrying every frame.
        spawnTimer = 0;
        spawnDelay = NextSpawnDelay();
        SpawnCustomer();
    }
    // Capping at spawnDelay keeps the timer ready while the section is full, so a freed place is
    // filled without a further wait. std::clamp needs spawnDelay not to be negative.
    spawnTimer = std::clamp(spawnTimer + GetWorld().GetTime().DeltaTime(), 0.0f, spawnDelay);
}

float CustomerSpawner::NextSpawnDelay() {
    const double delay = GetWorld().GetRandom().Range(minCustomerSpawnDelay, maxCustomerSpawnDelay);
    const double speedValue = marketSection->Upgrades().SpeedUpgrade().Value();
    // A drawn delay of 6 s with a speed value of 1.5 becomes 4 s; a value of zero or less leaves
    // the delay undivided.
    return static_cast<float>(speedValue > 0 ? delay / speedValue : delay);
}

void CustomerSpawner::ReportNoRoomInCrowd() {
    // Gives one warning per shortage instead of one per attempt; a successful spawn arms it again.
    if (crowdFullReported) {
        return;
    }
    crowdFullReported = true;
    Engine::LogWarning(fmt::format("Section {} has no room in the crowd for another customer; spawner {} "
                                   "waits until one leaves",
                                   marketSection->SectionName(), Name()),
                       &GetSceneObject());
}

void CustomerSpawner::SpawnCustomer() {
    // A customer without a place in the crowd would never walk, leave or make room: it is not made.
    if (const auto& navigation = GetWorld().GetSystem<Engine::NavigationSystem>();
        navigation.HasNavMesh() && !navigation.HasRoomInCrowd()) {
        ReportNoRoomInCrowd();
        return;
    }
    const std::shared_ptr<Engine::Content::ContentTemplate> prefab =
        Orlo::Modules::CollectionUtils::CollectionExtensions::Random(customerPrefabs, GetWorld().GetRandom());
    // Nothing has been created yet, so there is nothing to destroy on this path.
    if (!prefab) {
        Engine::LogError(NoCustomersMessage, &GetSceneObject());
        return;
    }
    const glm::vec3 position = spawnLocator ? spawnLocator->GetRandomPosition() : GetTransform().Position();
    Engine::SceneObject& object =
        GetWorld().Instantiate(*prefab, &GetSceneObject(), position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Customer* customer = object.GetComponent<Customer>();
    if (!customer) {
        Engine::LogError(fmt::format("Customer template {} has no Customer component", object.Name()),
                         &GetSceneObject());
        GetWorld().Destroy(object);
        return;
    }
    // The crowd can still refuse the agent after the earlier check. Testing before Initialize
    // means no behaviour has started when the object is destroyed.
    if (const auto* agent = object.GetComponent<Engine::NavMeshAgent>(); agent && agent->IsRefusedByCrowd()) {
        ReportNoRoomInCrowd();
        GetWorld().Destroy(object);
        return;
    }
    // Initialize throws for an unknown behaviour type; catching it here keeps the error out of
    // Update and removes the partly set-up customer.
    try {
        customer->Initialize(*marketSection);
    } catch (const std::exception& error) {
        Engine::LogError(fmt::format("Customer {} could not be initialized: {}", object.Name(), error.what()),
                         &GetSceneObject());
        GetWorld().Destroy(object);
        return;
    }
    crowdFullReported = false;
    // Added before the event, so listeners find the customer already in the list.
    customers.emplace_back(customer);
    CustomerSpawned.Raise(*customer);
}

void CustomerSpawner::Describe(Engine::Content::TypeDescription<CustomerSpawner>& d) {
    d.Field("customerPrefabs", &CustomerSpawner::customerPrefabs);
    d.Field("minCustomerSpawnDelay", &CustomerSpawner::minCustomerSpawnDelay);
    d.Field("maxCustomerSpawnDelay", &CustomerSpawner::maxCustomerSpawnDelay);
    d.Field("spawnLocator", &CustomerSpawner::spawnLocator).Required();
}

} // namespace Larkspur::Market::Customers
