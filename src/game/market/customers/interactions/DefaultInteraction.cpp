#include "game/market/customers/interactions/DefaultInteraction.h"

#include "game/market/customers/interactions/ICustomerInteractionController.h"

namespace Larkspur::Market::Customers::Interactions {

void DefaultInteraction::OnInteractionStarted(ICustomerInteractionController& customerInteractionController) {
    if (!IsNullOrWhiteSpace(animationName)) {
        customerInteractionController.PlayAnimation(animationName);
    }
    StartRoutine(Interact());
}

Engine::Routine DefaultInteraction::Interact() {
    co_await StepProgress(interactionTime);
    if (!CustomerAlive()) {
        AbandonInteraction();
        co_return;
    }
    FinishInteraction();
}

} // namespace Larkspur::Market::Customers::Interactions
