/*
 * Turns the section's speed value, the booster and the named bonuses into one walking speed and
 * hands it to the agent and to the customer's animation. Awake gathers the sources and learns when
 * the customer is initialized; Update recomputes from then on. Setting a bonus recomputes too,
 * without waiting for initialization, so both paths meet in RecomputeSpeed.
 */
#include "game/market/customers/CustomerSpeedModifier.h"

#include "engine/content/TypeDescription.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/market/IMarketSection.h"
#include "game/market/customers/Customer.h"

namespace Larkspur::Market::Customers {

using Economy::Boosters::BoosterPropertyType;
using Economy::Boosters::BoosterService;

void CustomerSpeedModifier::Awake() {
    boosterService = BoosterService::GetInstance();
    if (!agent.IsSet()) {
        agent = GetComponent<Engine::NavMeshAgent>();
    }
    if (const Engine::NavMeshAgent* navigation = agent.Get()) {
        // Kept apart from the agent's live speed, which RecomputeSpeed overwrites; multiplying
        // that one instead would compound every frame.
        baseSpeed = navigation->Speed();
    }
    customer = GetComponent<Customer>();
    if (customer) {
        // Covers a customer initialized before this Awake, whose event the subscription would
        // miss.
        customerInitialized = customer->IsInitialized();
        initializedSubscription = customer->Initialized.Subscribe([this] { customerInitialized = true; });
    }
}

void CustomerSpeedModifier::Update() {
    if (customerInitialized) {
        RecomputeSpeed();
    }
}

void CustomerSpeedModifier::OnDestroy() {
    // The callback captures this component, so it must not stay subscribed once the component is
    // gone.
    initializedSubscription.Dispose();
}

void CustomerSpeedModifier::SetAdditiveSpeedBonus(float bonusValue, std::string_view bonusName) {
    if (auto found = additiveSpeedNameToValue.find(bonusName); found != additiveSpeedNameToValue.end()) {
        found->second = bonusValue;
    } else {
        additiveSpeedNameToValue.emplace(std::string(bonusName), bonusValue);
    }
    RecomputeSpeed();
}

float CustomerSpeedModifier::AdditiveSpeedBonus(std::string_view bonusName) const {
    const auto found = additiveSpeedNameToValue.find(bonusName);
    return found != additiveSpeedNameToValue.end() ? found->second : 0.0f;
}

float CustomerSpeedModifier::RecomputeSpeed() {
    float bonuses = 0;
    for (const auto& [name, value] : additiveSpeedNameToValue) {
        bonuses += value;
    }
    IMarketSection* section = customer ? customer->MarketSection() : nullptr;
    const double speedValue = section ? section->Upgrades().SpeedUpgrade().Value() : 1.0;
    const double booster =
        boosterService
            ? static_cast<double>(boosterService->GetMultiplierForPropertyType(BoosterPropertyType::Speed))
            : 1.0;
    // With speed value 1.5, base speed 2, booster 2 and bonuses of 1 in all, the speed is 1.5 × 2
    // × 2 + 1 = 7 and the animation multiplier below is 7 / 2 = 3.5.
    const float speed = static_cast<float>(speedValue * static_cast<double>(baseSpeed) * booster) + bonuses;
    if (Engine::NavMeshAgent* navigation = agent.Get(); navigation && navigation->Speed() != speed) {
        navigation->SetSpeed(speed);
    }
    if (customer) {
        customer->SetAnimationSpeedMultiplier(baseSpeed > 0 ? speed / baseSpeed : 0.0f);
    }
    return speed;
}

void CustomerSpeedModifier::Describe(Engine::Content::TypeDescription<CustomerSpeedModifier>& d) {
    d.Field("agent", &CustomerSpeedModifier::agent);
}

} // namespace Larkspur::Market::Customers
