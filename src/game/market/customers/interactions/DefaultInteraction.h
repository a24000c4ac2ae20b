// DefaultInteraction: a point where a customer plays one body animation (by default picking a
// product from a shelf) for interactionTime seconds at speed scale 1, its progress stepped as
// BaseInteraction describes, and then finishes. The routine runs on the point's component.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/routines/Routine.h"
#include "game/market/customers/interactions/BaseInteraction.h"

#include <string>

namespace Larkspur::Market::Customers::Interactions {

class DefaultInteraction : public BaseInteraction {
public:
    static void Describe(Engine::Content::TypeDescription<DefaultInteraction>& d);

    // Authored: seconds at speed scale 1, and the body state played meanwhile (none when blank).
    float interactionTime = 2;
    std::string animationName = "SelectProduct";

protected:
    void OnInteractionStarted(ICustomerInteractionController& customerInteractionController) override;

private:
    Engine::Routine Interact();
};

} // namespace Larkspur::Market::Customers::Interactions
