/*
 * Passes a customer's movement and interaction state on to its animator as float parameters and
 * named states. Each operation obtains the animator through GetAnimator and does nothing when
 * there is none, so callers need no check of their own. Body and hands play on separate layers, so
 * setting one state leaves the other layer's state alone.
 */
#include "game/market/customers/presentation/CustomerAnimationController.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::Customers::Presentation {

void CustomerAnimationController::Describe(Engine::Content::TypeDescription<CustomerAnimationController>& d) {
    d.Field("animator", &CustomerAnimationController::animator);
    d.Field("defaultState", &CustomerAnimationController::defaultState);
    d.Field("defaultHandsState", &CustomerAnimationController::defaultHandsState);
}

// This first call also stores an animator found by search, which spares later calls the walk
// through the children.
void CustomerAnimationController::Awake() {
    // Asking for the layers builds the animator's tables now, in the frame the customer is made,
    // rather than in its first frame of walking.
    if (Engine::Animator* live = GetAnimator()) {
        static_cast<void>(live->LayerCount());
    }
}

Engine::Animator* CustomerAnimationController::GetAnimator() {
    if (Engine::Animator* live = animator.Get()) {
        return live;
    }
    // A reference that was set but has lost its animator does not start a new search, and that
    // includes one filled by the search below.
    if (animator.IsSet()) {
        return nullptr; // authored, and gone since
    }
    Engine::Animator* found = GetComponentInChildren<Engine::Animator>(true);
    // Only a successful search is remembered; while no animator exists, each call searches again,
    // so one added later is picked up.
    if (found != nullptr) {
        animator = Engine::Ref<Engine::Animator>(found);
    }
    return found;
}

void CustomerAnimationController::SetCustomerVelocity(float customerVelocity) {
    if (Engine::Animator* live = GetAnimator()) {
        live->SetFloat(velocityPropertyHash, customerVelocity);
    }
}

void CustomerAnimationController::SetInteractionSpeed(float interactionSpeed) {
    if (Engine::Animator* live = GetAnimator()) {
        live->SetFloat(interactionSpeedHash, interactionSpeed);
    }
}

void CustomerAnimationController::SetAnimationState(const std::string& stateName) {
    if (Engine::Animator* live = GetAnimator()) {
        // The body blends into the new state over CrossFadeDuration, whereas SetHandsState uses
        // Play and so switches without a cross-fade.
        live->CrossFadeInFixedTime(stateName, CrossFadeDuration, BodyLayer);
    }
}

void CustomerAnimationController::SetDefaultAnimationState() {
    SetAnimationState(defaultState);
}

void CustomerAnimationController::SetHandsState(const std::string& stateName) {
    if (Engine::Animator* live = GetAnimator()) {
        live->Play(stateName, HandsLayer, 0.0f);
    }
}

void CustomerAnimationController::SetDefaultHandsState() {
    SetHandsState(defaultHandsState);
}

} // namespace Larkspur::Market::Customers::Presentation
