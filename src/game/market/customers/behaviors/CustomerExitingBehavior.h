// CustomerExitingBehavior: the last step of every customer. It walks to the point nearest to the
// customer of the section's exit (the resignation exit for a customer that gave up waiting for a
// desk, the section exit otherwise) and destroys the customer's scene object on arrival (the
// destruction takes effect at the end of that frame).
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

    void StartBehavior() override;
    void UpdateBehavior() override;

private:
    bool hasExit = false;
    bool leaving = false;
};

} // namespace Larkspur::Market::Customers::Behaviors
