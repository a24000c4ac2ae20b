/*
 * Takes a customer to a free interaction point, turns it the way the point asks and starts the
 * interaction there. UpdateBehavior drives the heading state: it claims a point, then checks for
 * arrival on later frames. The end of the turn moves on to the interaction, and
 * NotifyInteractionFinished hands control back to the customer. The claim is held in
 * interactionPoint, and ReleasePoint gives it back when the interaction finishes, the point
 * vanishes or this component is destroyed.
 */
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"

#include "engine/tween/TransformTweens.h"
#include "game/market/IMarketSection.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/ICustomerAnimationController.h"
#include "game/market/customers/interactions/IInteraction.h"
#include "game/market/customers/interactions/InteractionPointsCollection.h"

#include <algorithm>

namespace Larkspur::Market::Customers::Behaviors {

using Interactions::IInteraction;

void CustomerInteractionBehavior::StartBehavior() {
    state = InternalState::HeadingToInteractionPoint;
    IMarketSection* section = MarketSection();
    if (!section) {
        return;
    }
    if (Locator* waitLocator = section->Locators().InteractionPointsWaitLocator()) {
        // Somewhere to walk while no point is claimed; claiming one replaces this destination,
        // even halfway there.
        SetDestination(waitLocator->GetRandomPosition());
    }
}

void CustomerInteractionBehavior::UpdateBehavior() {
    if (ICustomerAnimationController* controller = AnimationController()) {
        controller->SetInteractionSpeed(interactionProgressMultiplier);
    }
    if (state != InternalState::HeadingToInteractionPoint) {
        return;
    }
    if (interactionPoint.IsSet() && !interactionPoint.Get()) {
        // The claimed point was destroyed on the way: look for another one.
        ReleasePoint();
    }
    IInteraction* point = interactionPoint.Get();
    if (!point) {
        ClaimFreePoint();
    } else if (IsDestinationReached()) {
        FacePoint(*point);
    }
}

void CustomerInteractionBehavior::ClaimFreePoint() {
    IMarketSection* section = MarketSection();
    if (!section) {
        return;
    }
    Interactions::InteractionPointsCollection& points = section->InteractionPoints();
    IInteraction* point = points.GetRandomFreePoint();
    if (!point) {
        return;
    }
    // Marked on claiming rather than on arrival, so that no other customer picks the point while
    // this one is still walking to it.
    points.MarkPointAsOccupied(*point);
    interactionPoint = point;
    SetDestination(point->InteractionStartLocator().Position());
}

void CustomerInteractionBehavior::FacePoint(IInteraction& point) {
    // Leaving the heading state keeps UpdateBehavior from calling this again next frame and
    // starting a second turn. The agent is stopped before the tween so that the two do not both
    // drive the transform.
    state = InternalState::FacingInteractionPoint;
    StopMovement();
    Engine::DoRotateQuaternion(GetTransform(), point.InteractionStartLocator().Rotation(), FacingDuration)
        .OnComplete([this] {
            IInteraction* target = interactionPoint.Get();
            if (!target) {
                // The point vanished during the turn: look for another one.
                ReleasePoint();
                state = InternalState::HeadingToInteractionPoint;
                return;
            }
            // Set before the call, so Interacting() already holds if it is asked during
            // StartInteraction.
            state = InternalState::Interaction;
            target->StartInteraction(*this);
        });
}

Engine::Transform& CustomerInteractionBehavior::CustomerRoot() {
    return Customer()->GetTransform();
}

void CustomerInteractionBehavior::PlayAnimation(const std::string& animationName) {
    Customer()->SetAnimationState(animationName);
}

void CustomerInteractionBehavior::PlayHandsAnimation(const std::string& handsAnimationName) {
    Customer()->SetHandsState(handsAnimationName);
}

void CustomerInteractionBehavior::SetHeldItem(const std::string& heldItemName) {
    Customer()->SetHeldItem(heldItemName);
}

void CustomerInteractionBehavior::SetInteractionProgress(float progress) {
    interactionProgress = std::clamp(progress, 0.0f, 1.0f);
}

void CustomerInteractionBehavior::NotifyInteractionFinished() {
    // Released before InteractionFinished, so the point is free by the time the customer moves on.
    ReleasePoint();
    Customers::Customer* owner = Customer();
    owner->SetDefaultAnimationState();
    owner->InteractionFinished();
}

bool CustomerInteractionBehavior::Interacting() const {
    const Customers::Customer* owner = Customer();
    // The state stays at Interaction after the interaction ends, so once the customer has moved on
    // it is the active-behaviour check that makes this false.
    return owner && owner->Behavior() == this && state == InternalState::Interaction;
}

void CustomerInteractionBehavior::ReleasePoint() {
    IInteraction* claimed = interactionPoint.Address();
    // Cleared before the release, so a second call, such as OnDestroy after a finished
    // interaction, returns without releasing twice.
    interactionPoint.Reset();
    if (!claimed) {
        return;
    }
    if (IMarketSection* section = MarketSection()) {
        section->InteractionPoints().ReleasePoint(*claimed);
    }
}

void CustomerInteractionBehavior::OnDestroy() {
    ReleasePoint();
}

} // namespace Larkspur::Market::Customers::Behaviors
