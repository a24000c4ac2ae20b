// CustomerSpeedModifier: sets a customer's walking speed every frame from its section's speed
// upgrade, the speed booster and named additive bonuses (the tap bonus uses "Click"):
//     agent speed = float(speed value × baseSpeed × speed booster) + sum of the named bonuses
//     customer AnimationSpeedMultiplier = agent speed / baseSpeed
// The product is computed in double precision; the bonuses are not scaled by the upgrade or the
// booster, and each stays at its last value until it is set again.
//
// Set-up: Awake takes the booster service, reads baseSpeed from the agent's authored speed (1 when
// there is no agent), finds the Customer on the same object and waits for its Initialized event;
// from the next frame on it recomputes the speed every frame until the customer is destroyed.
// Without a section (before initialization) the speed value counts as 1.
//
// Per frame: a walk over a handful of named bonuses and two multiplier reads; setting a bonus by a
// name already in the map allocates nothing, and the agent is only told when the speed changes.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine {
class NavMeshAgent;
}

namespace Larkspur::Economy::Boosters {
class BoosterService;
}

namespace Larkspur::Market::Customers {

class Customer;

class CustomerSpeedModifier : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerSpeedModifier>& d);

    // The name of the tap bonus.
    static constexpr std::string_view ClickBonusName = "Click";

    // Authored (the customer's own agent when not set).
    Engine::Ref<Engine::NavMeshAgent> agent;

    // Sets or replaces the named bonus and recomputes the speed at once.
    void SetAdditiveSpeedBonus(float bonusValue, std::string_view bonusName);
    // The speed as computed now (also written to the agent).
    float RecomputeSpeed();

    float BaseSpeed() const { return baseSpeed; }
    bool CustomerInitialized() const { return customerInitialized; }
    // 0 for a name never set.
    float AdditiveSpeedBonus(std::string_view bonusName) const;
    const std::map<std::string, float, std::less<>>& AdditiveSpeedNameToValue() const {
        return additiveSpeedNameToValue;
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float baseSpeed = 1;
    Customer* customer = nullptr; // on the same scene object
    Economy::Boosters::BoosterService* boosterService = nullptr;
    bool customerInitialized = false;
    std::map<std::string, float, std::less<>> additiveSpeedNameToValue;
    Engine::Subscription initializedSubscription;
};

} // namespace Larkspur::Market::Customers
