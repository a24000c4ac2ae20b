// ICustomerInteractionController: what an interaction point may do with the customer using it.
// It is the narrow side of the customer that an interaction drives: the root transform it may move
// (the customer's navigation agent is stopped while it interacts), the speed scale of its progress,
// animations, the held item, progress reports and the call that ends the interaction.
// Implemented by the customer's interaction behaviour.
#pragma once

#include <string>

namespace Engine {
class Transform;
}

namespace Larkspur::Market::Customers::Interactions {

class ICustomerInteractionController {
public:
    virtual ~ICustomerInteractionController() = default;
    // The customer's root transform; interactions that seat the customer move it.
    virtual Engine::Transform& CustomerRoot() = 0;
    // Multiplies the progress rate of the interaction; read anew every frame.
    virtual float SpeedScale() const = 0;
    virtual void PlayAnimation(const std::string& animationName) = 0;
    // Stored clamped to [0, 1].
    virtual void SetInteractionProgress(float progress) = 0;
    // The customer releases the point and moves on to its next behaviour.
    virtual void NotifyInteractionFinished() = 0;
    virtual void SetHeldItem(const std::string& heldItemName) = 0;
    virtual void PlayHandsAnimation(const std::string& handsAnimationName) = 0;
};

} // namespace Larkspur::Market::Customers::Interactions
