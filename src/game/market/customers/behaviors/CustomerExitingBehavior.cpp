/*
 * Walks a customer out of the section and destroys its scene object. StartBehavior picks the exit
 * and sets the agent going; UpdateBehavior then waits for arrival, or for HeldAtExit to report
 * that the customer has been kept near the exit long enough.
 */
#include "game/market/customers/behaviors/CustomerExitingBehavior.h"

#include "engine/World.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/market/IMarketSection.h"
#include "game/market/customers/Customer.h"

#include <algorithm>
#include <fmt/format.h>

namespace Larkspur::Market::Customers::Behaviors {

void CustomerExitingBehavior::StartBehavior() {
    IMarketSection* section = MarketSection();
    const bool resigned = Customer()->IsResigned();
    Locator* exit = nullptr;
    if (section) {
        exit = resigned ? section->Locators().ResignationExit() : section->Locators().SectionExit();
    }
    hasExit = exit != nullptr;
    heldAtExitTime = 0;
    if (!hasExit) {
        Engine::LogWarning(fmt::format("Customer {} has no {} to walk to and leaves at once", Name(),
                                       resigned ? "resignation exit" : "section exit"),
                           this);
        return;
    }
    SetDestination(exit->GetNearestPosition(GetTransform().Position()));
}

void CustomerExitingBehavior::UpdateBehavior() {
    // HeldAtExit adds to its timer when called, so it comes last: time counts only while there is
    // an exit that is not yet reached. With no exit the wait is skipped.
    if (leaving || (hasExit && !IsDestinationReached() && !HeldAtExit())) {
        return;
    }
    leaving = true;
    GetWorld().Destroy(Customer()->GetSceneObject());
}

bool CustomerExitingBehavior::HeldAtExit() {
    const Engine::NavMeshAgent* agent = Navigation();
    if (!agent || agent->PathPending()) {
        return false;
    }
    // An agent radius of 0.5 gives a ring of 4 × 0.5 = 2; a radius below 0.1 counts as 0.1, so the
    // ring is never under 0.4.
    const float reach = CrowdedExitRadii * std::max(agent->Radius(), DestinationReachedDistance);
    if (agent->RemainingDistance() < reach) {
        heldAtExitTime += GetWorld().GetTime().DeltaTime();
    }
    return heldAtExitTime >= HeldAtExitSeconds;
}

} // namespace Larkspur::Market::Customers::Behaviors
