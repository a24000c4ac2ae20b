/*
 * Plays one optional body animation and waits out a timed progress before releasing the customer.
 * The start hook only launches the routine, which leaves the stepping and both endings to the base
 * class.
 */
#include "game/market/customers/interactions/DefaultInteraction.h"

#include "engine/content/TypeDescription.h"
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
    // StepProgress returns in the same way whether it completed or lost its customer, so the two
    // cases are told apart here.
    if (!CustomerAlive()) {
        AbandonInteraction();
        co_return;
    }
    FinishInteraction();
}

void DefaultInteraction::Describe(Engine::Content::TypeDescription<DefaultInteraction>& d) {
    d.Base<BaseInteraction>();
    d.Field("interactionTime", &DefaultInteraction::interactionTime);
    d.Field("animationName", &DefaultInteraction::animationName);
}

} // namespace Larkspur::Market::Customers::Interactions
