/*
 * Switches a shared object on and off by tracking its current users. The callbacks fire only when
 * the list goes from empty to one user or back to empty: with two customers seated, the second
 * arrival and the first departure are silent.
 */
#include "game/market/customers/interactions/InteractableTarget.h"

#include "engine/content/TypeDescription.h"

#include <algorithm>

namespace Larkspur::Market::Customers::Interactions {

void InteractableTarget::Start() {
    // A user that came before the first frame has switched the target on already.
    if (users.empty()) {
        onDeactivated.Invoke();
    }
}

void InteractableTarget::AddInteractingUser(ICustomerInteractionController& user) {
    users.push_back(&user);
    if (users.size() == 1) {
        onActivated.Invoke();
    }
}

void InteractableTarget::RemoveInteractingUser(ICustomerInteractionController& user) {
    const auto found = std::find(users.begin(), users.end(), &user);
    if (found == users.end()) {
        return;
    }
    // Erased before the callback runs, so listeners already see IsActive as false. Only one entry
    // goes, so a user added twice must be removed twice.
    users.erase(found);
    if (users.empty()) {
        onDeactivated.Invoke();
    }
}

void InteractableTarget::Describe(Engine::Content::TypeDescription<InteractableTarget>& d) {
    d.Field("onActivated", &InteractableTarget::onActivated);
    d.Field("onDeactivated", &InteractableTarget::onDeactivated);
}

} // namespace Larkspur::Market::Customers::Interactions
