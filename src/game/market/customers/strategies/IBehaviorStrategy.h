// IBehaviorStrategy: which behaviour a customer starts first and which one follows each step of
// its life. A strategy is chosen once, when the customer is initialized, from its section's
// customer settings, and reacts to the customer's events by starting behaviours on it.
#pragma once

namespace Larkspur::Market::Customers::Strategies {

class IBehaviorStrategy {
public:
    virtual ~IBehaviorStrategy() = default;
    virtual void SelectFirstBehavior() = 0;
    virtual void OnInteractionFinished() = 0;
    // The desk asks for the product the customer pays for (before reading it).
    virtual void OnProductRequested() = 0;
    virtual void OnCashServiceFinished() = 0;
    virtual void OnCustomerResigned() = 0;
};

} // namespace Larkspur::Market::Customers::Strategies
