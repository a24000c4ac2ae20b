// IInteraction: an interaction point of a section (a shelf, a seat). The section's
// InteractionPointsCollection hands free, enabled points to customers; a customer that reaches a
// point's start locator and faces its direction calls StartInteraction with itself as controller.
#pragma once

namespace Engine {
class Transform;
}

namespace Larkspur::Market::Customers::Interactions {

class ICustomerInteractionController;

class IInteraction {
public:
    virtual ~IInteraction() = default;
    // Where the customer stands, and which way it faces, when the interaction starts.
    virtual Engine::Transform& InteractionStartLocator() = 0;
    // Whether the point may be handed out now.
    virtual bool IsEnabled() const = 0;
    virtual void StartInteraction(ICustomerInteractionController& customerInteractionController) = 0;
};

} // namespace Larkspur::Market::Customers::Interactions
