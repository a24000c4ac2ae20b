// BaseInteraction: the common part of every interaction point. A point serves one customer at a
// time: StartInteraction remembers the controller, runs the concrete OnInteractionStarted (which
// starts a routine on the point) and then joins the target object's InteractableTarget, if it has
// one; FinishInteraction, called by the concrete interaction when it is done, first tells the
// customer (which releases the point and starts its next behaviour), then leaves the target.
//
// Enabled: the point may be handed out while its target object is active in the hierarchy. The
// target object defaults to the point's own object (Reset sets it so, as the editor does when the
// component is added); its start locator is the point's own transform.
//
// Progress stepping (StepProgress), shared by the interactions: each frame adds
//     frame time / interactionTime × the customer's SpeedScale   (or 1 when interactionTime <= 0)
// reports the sum through SetInteractionProgress and waits a frame, while the sum is below 1. The
// first step is taken in the frame the stepping begins; the caller goes on in the frame after the
// progress reached 1.
//
// Sound-behaviour choices that hooks may rely on:
// - A customer whose object is destroyed during the interaction is dropped at the next frame: the
//   point leaves its interactable target and is free again; nothing is called on the customer.
// - Disabling or deactivating the point while a customer uses it stops its routines and finishes
//   the interaction at once, so the customer is never left waiting (not while the World closes).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "game/market/customers/InterfaceRef.h"
#include "game/market/customers/interactions/IInteraction.h"

#include <string_view>

namespace Larkspur::Market::Customers::Interactions {

class ICustomerInteractionController;
class InteractableTarget;

class BaseInteraction : public Engine::Component, public IInteraction {
public:
    static void Describe(Engine::Content::TypeDescription<BaseInteraction>& d);

    // Authored: the object whose activity enables the point and that may carry an
    // InteractableTarget. Unset means the point's own object.
    Engine::Ref<Engine::SceneObject> targetObject;

    Engine::Transform& InteractionStartLocator() override;
    bool IsEnabled() const override;
    void StartInteraction(ICustomerInteractionController& customerInteractionController) override;
    // Makes the point's own object the target object.
    virtual void Reset();

    // The target object in force (null when an authored one has been destroyed).
    Engine::SceneObject* TargetObject() const;
    // The customer using the point now; null when free (or once that customer is destroyed).
    ICustomerInteractionController* Customer() const { return customer.Get(); }

protected:
    virtual void OnInteractionStarted(ICustomerInteractionController& customerInteractionController) = 0;
    // Tells the customer the interaction is done, then leaves the interactable target.
    void FinishInteraction();
    // Steps the progress to 1 (see the top of this file); returns early, without finishing, when the
    // customer is gone.
    Engine::Routine StepProgress(float interactionTime);
    // True while the customer that started the interaction still exists.
    bool CustomerAlive() const { return customer.Get() != nullptr; }
    // Ends an interaction whose customer was destroyed: leaves the target, frees the point.
    void AbandonInteraction();
    static bool IsNullOrWhiteSpace(std::string_view text);

    void OnDisable() override;

private:
    InteractableTarget* FindInteractableTarget() const;

    InterfaceRef<ICustomerInteractionController> customer;
};

} // namespace Larkspur::Market::Customers::Interactions
