/*
 * Holds what the customer's behaviours share: the link to their customer and its agent, and the
 * movement calls built on them. SetDestination and StopMovement are opposites that switch the same
 * two agent flags, so a behaviour that has stopped walks again by setting a new destination.
 */
#include "game/market/customers/behaviors/CustomerBehaviorBase.h"

#include "engine/navigation/NavMeshAgent.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/ICustomerAnimationController.h"

namespace Larkspur::Market::Customers::Behaviors {

void CustomerBehaviorBase::Initialize(Customers::Customer& owner, Engine::NavMeshAgent* agent,
                                      ICustomerAnimationController* controller) {
    // The section is read through the customer, which watches whether it still exists.
    customer = &owner;
    navigation = agent;
    animationController = controller;
}

IMarketSection* CustomerBehaviorBase::MarketSection() const {
    return customer ? customer->MarketSection() : nullptr;
}

bool CustomerBehaviorBase::SetDestination(const glm::vec3& point) {
    Engine::NavMeshAgent* agent = navigation.Get();
    if (!agent) {
        return false;
    }
    agent->SetIsStopped(false);
    agent->SetUpdatePosition(true);
    return agent->SetDestination(point);
}

void CustomerBehaviorBase::StopMovement() {
    if (Engine::NavMeshAgent* agent = navigation.Get()) {
        agent->SetIsStopped(true);
        agent->SetUpdatePosition(false);
    }
}

bool CustomerBehaviorBase::IsDestinationReached() const {
    const Engine::NavMeshAgent* agent = navigation.Get();
    // The path check comes first because the remaining distance says nothing about a new target
    // until its path is computed. Without an agent the answer is false, and a distance of exactly
    // the limit does not count.
    return agent && !agent->PathPending() && agent->RemainingDistance() < DestinationReachedDistance;
}

} // namespace Larkspur::Market::Customers::Behaviors
