// CustomerExitingBehavior: the last step of every customer. It walks to the point nearest to the
// customer of the section's exit (the resignation exit for a customer that gave up waiting for a
// desk, the section exit otherwise) and destroys the customer's scene object on arrival (the
// destruction takes effect at the end of that frame).
//
// Customers leaving by the same point: several customers that reach one exit point together cannot
// all stand on it, and the crowd keeps each off it by the bodies of the others, which are held off
// the same way; none arrives and all of them circle the point for good. A customer that has spent
// HeldAtExitSeconds (in all) within CrowdedExitRadii of its agent's radius from the exit point
// without arriving has reached the exit as near as the others let it, and leaves there. A customer
// walking to a free exit passes that ring in a fraction of a second and leaves on arrival as before.
//
// Sound-behaviour choice: a section without that exit locator has nowhere to send the customer;
// a warning names the customer and it is destroyed at its next frame, so it never lingers.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/market/customers/behaviors/CustomerBehaviorBase.h"

namespace Larkspur::Market::Customers::Behaviors {

class CustomerExitingBehavior : public CustomerBehaviorBase {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerExitingBehavior>&) {}

    // Two bodies side by side: the ring of customers held around a shared exit point.
    static constexpr float CrowdedExitRadii = 4.0f;
    // Seconds of waiting in that ring before a customer leaves where it stands; a free exit is
    // walked through the ring in about a third of a second.
    static constexpr float HeldAtExitSeconds = 1.0f;

    void StartBehavior() override;
    void UpdateBehavior() override;

private:
    // Whether the customer has now spent HeldAtExitSeconds near the exit without arriving.
    bool HeldAtExit();

    bool hasExit = false;
    bool leaving = false;
    float heldAtExitTime = 0;
};

} // namespace Larkspur::Market::Customers::Behaviors
