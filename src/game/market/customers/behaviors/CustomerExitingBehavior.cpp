#include "game/market/customers/behaviors/CustomerExitingBehavior.h"

#include "engine/World.h"
#include "engine/core/Log.h"
#include "game/market/IMarketSection.h"
#include "game/market/customers/Customer.h"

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
    if (!hasExit) {
        Engine::LogWarning(fmt::format("Customer {} has no {} to walk to and leaves at once", Name(),
                                       resigned ? "resignation exit" : "section exit"),
                           this);
        return;
    }
    SetDestination(exit->GetNearestPosition(GetTransform().Position()));
}

void CustomerExitingBehavior::UpdateBehavior() {
    if (leaving || (hasExit && !IsDestinationReached())) {
        return;
    }
    leaving = true;
    GetWorld().Destroy(Customer()->GetSceneObject());
}

} // namespace Larkspur::Market::Customers::Behaviors
