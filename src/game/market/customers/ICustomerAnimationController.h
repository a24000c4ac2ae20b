// ICustomerAnimationController: how the customer logic drives its presentation. The customer
// writes its walk blend every frame and its interaction speed while interacting, and switches the
// body and hands states by name. The logic talks to nothing else of the presentation, so the
// implementation (an animator-backed component on the customer or one of its children) can change
// freely; a customer without one simply shows nothing.
#pragma once

#include <string>

namespace Larkspur::Market::Customers {

class ICustomerAnimationController {
public:
    virtual ~ICustomerAnimationController() = default;
    // The walk-blend value: agent speed ratio × the customer's animation speed multiplier.
    virtual void SetCustomerVelocity(float customerVelocity) = 0;
    // The speed of interaction animations.
    virtual void SetInteractionSpeed(float interactionSpeed) = 0;
    // Cross-fades the body to a named state.
    virtual void SetAnimationState(const std::string& stateName) = 0;
    virtual void SetDefaultAnimationState() = 0;
    // Switches the hands layer to a named state.
    virtual void SetHandsState(const std::string& stateName) = 0;
    virtual void SetDefaultHandsState() = 0;
};

} // namespace Larkspur::Market::Customers
