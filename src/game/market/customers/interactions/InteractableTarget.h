// InteractableTarget: an object shared by one or more interaction points (a table with several
// seats, a counter) that is "on" while at least one customer uses it. It invokes onActivated when
// its first user arrives and onDeactivated when its last user leaves; on its first frame it invokes
// onDeactivated, so the target starts switched off.
//
// Users are added and removed by BaseInteraction when an interaction starts and finishes. Removing
// a controller that is not a user changes nothing and invokes nothing. Users are compared by
// address only, so a user whose object has been destroyed can still be removed.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Larkspur::Market::Customers::Interactions {

class ICustomerInteractionController;

class InteractableTarget : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<InteractableTarget>& d);

    // Authored.
    Engine::Content::CallbackList onActivated;
    Engine::Content::CallbackList onDeactivated;

    // Appends the user; the first one invokes onActivated.
    void AddInteractingUser(ICustomerInteractionController& user);
    // Removes the user; the last one invokes onDeactivated.
    void RemoveInteractingUser(ICustomerInteractionController& user);

    const std::vector<ICustomerInteractionController*>& Users() const { return users; }
    bool IsActive() const { return !users.empty(); }

protected:
    void Start() override;

private:
    std::vector<ICustomerInteractionController*> users;
};

} // namespace Larkspur::Market::Customers::Interactions
