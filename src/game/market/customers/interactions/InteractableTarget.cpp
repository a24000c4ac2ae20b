#include "game/market/customers/interactions/InteractableTarget.h"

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
    users.erase(found);
    if (users.empty()) {
        onDeactivated.Invoke();
    }
}

} // namespace Larkspur::Market::Customers::Interactions
