/*
 * Runs the shared life of an interaction, from taking a customer to letting it go.
 * StartInteraction stores the controller, lets the concrete class start its routine and then
 * registers the customer with the target. That routine steps progress through StepProgress and
 * ends in FinishInteraction, or in AbandonInteraction when the customer no longer exists. The
 * customer reference is the shared state: it is cleared before anything else is told, so a second
 * ending finds nothing to do.
 */
#include "game/market/customers/interactions/BaseInteraction.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/market/customers/interactions/ICustomerInteractionController.h"
#include "game/market/customers/interactions/InteractableTarget.h"

#include <algorithm>
#include <cctype>

namespace Larkspur::Market::Customers::Interactions {

Engine::Transform& BaseInteraction::InteractionStartLocator() {
    return GetTransform();
}

Engine::SceneObject* BaseInteraction::TargetObject() const {
    // Only an unset reference falls back to the own object. An authored target that was destroyed
    // gives null, which makes IsEnabled false.
    return targetObject.IsSet() ? targetObject.Get() : &GetSceneObject();
}

bool BaseInteraction::IsEnabled() const {
    const Engine::SceneObject* target = TargetObject();
    return target && target->ActiveInHierarchy();
}

void BaseInteraction::Reset() {
    targetObject = &GetSceneObject();
}

void BaseInteraction::StartInteraction(ICustomerInteractionController& customerInteractionController) {
    customer = &customerInteractionController;
    OnInteractionStarted(customerInteractionController);
    // The interaction may not have finished already: every interaction waits at least a frame.
    if (customer.Address() != &customerInteractionController) {
        // Joining the target after the interaction has ended would leave a user that nobody
        // removes, and the target would stay on.
        return;
    }
    if (InteractableTarget* target = FindInteractableTarget()) {
        target->AddInteractingUser(customerInteractionController);
    }
}

void BaseInteraction::FinishInteraction() {
    ICustomerInteractionController* user = customer.Get();
    if (!user) {
        AbandonInteraction();
        return;
    }
    // Cleared before the notification, so that if the customer's reaction disables this point,
    // OnDisable finds no customer and does not finish a second time.
    customer.Reset();
    user->NotifyInteractionFinished();
    if (InteractableTarget* target = FindInteractableTarget()) {
        target->RemoveInteractingUser(*user);
    }
}

void BaseInteraction::AbandonInteraction() {
    // Taken with Address, since Get gives null for a destroyed customer; the pointer is only
    // compared in the target's list.
    ICustomerInteractionController* gone = customer.Address();
    customer.Reset();
    if (!gone) {
        return;
    }
    if (InteractableTarget* target = FindInteractableTarget()) {
        target->RemoveInteractingUser(*gone);
    }
}

Engine::Routine BaseInteraction::StepProgress(float interactionTime) {
    float progress = 0;
    while (progress < 1) {
        // Fetched again after each wait, because the customer may be destroyed between frames.
        ICustomerInteractionController* user = customer.Get();
        if (!user) {
            co_return;
        }
        // With interactionTime 2, a frame of 0.5 s and scale 1, each step adds 0.25, so four steps
        // reach 1; scale 2 needs two. The last step may overshoot 1, and the controller clamps it.
        progress += interactionTime > 0
                        ? GetWorld().GetTime().DeltaTime() / interactionTime * user->SpeedScale()
                        : 1.0f;
        user->SetInteractionProgress(progress);
        co_await Engine::WaitForNextFrame{};
    }
}

bool BaseInteraction::IsNullOrWhiteSpace(std::string_view text) {
    // Empty text counts as blank. The unsigned char parameter matters because isspace is undefined
    // for negative char values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void BaseInteraction::OnDisable() {
    if (!customer.IsSet() || GetWorld().TearingDown()) {
        return;
    }
    // Stopped first: a routine left running could step and end the interaction of the next
    // customer to use this point.
    StopAllRoutines();
    FinishInteraction();
}

InteractableTarget* BaseInteraction::FindInteractableTarget() const {
    const Engine::SceneObject* target = TargetObject();
    return target ? target->GetComponent<InteractableTarget>() : nullptr;
}

void BaseInteraction::Describe(Engine::Content::TypeDescription<BaseInteraction>& d) {
    d.Field("targetObject", &BaseInteraction::targetObject);
}

} // namespace Larkspur::Market::Customers::Interactions
