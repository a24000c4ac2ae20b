// CustomerClickBonusHandler: a tap on a customer hurries it for a few seconds. The engine's event
// system delivers the tap (a pointer click on the customer's collider; its data is not used) to
// OnPointerClick: the scene's camera carries a PhysicsRaycaster whose mask picks out the
// customers' layer. A tap less than clickCooldown seconds of scaled time after the last accepted
// one is ignored (the first accepted tap is measured from time 0). An accepted tap stops the
// boosts that run (so they restart from their beginning), starts the walking-speed boost and then
// the interaction boost, each taking its first step at once, invokes onCustomerClicked and notes
// the time.
//
// Each boost walks its curve over scaled time: t = 0; while t is below the time of the curve's last
// key: t += frame time, apply the curve's value at t, wait a frame. So the last value applied is the
// curve's end value, which stays in force:
// - walking: the customer speed modifier's additive bonus "Click" (default 2 falling to 0 in 3 s);
// - interaction: the interaction behaviour's InteractionProgressMultiplier (default 2 falling to 1
//   in 3 s), which scales the progress of an interaction and the interaction animation speed, and
//   so only matters while the customer interacts.
//
// Set-up: Awake takes the customer and the speed modifier from the same object when they are not
// authored; the interaction behaviour is taken on the first frame (or at the first tap, if earlier)
// with the customer's GetBehavior.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/market/customers/BoostCurve.h"

namespace Larkspur::Market::Customers {

class Customer;
class CustomerSpeedModifier;
namespace Behaviors {
class CustomerInteractionBehavior;
}

class CustomerClickBonusHandler : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerClickBonusHandler>& d);

    // Authored.
    Engine::Ref<Customer> customer;
    Engine::Ref<CustomerSpeedModifier> customerSpeedModifier;
    float clickCooldown = 0.25f;
    BoostCurve lookingForProductSpeedMultiplierOverTime = BoostCurve::Linear(2, 1, 3);
    BoostCurve clickSpeedBoostOverTime = BoostCurve::Linear(2, 0, 3);
    Engine::Content::CallbackList onCustomerClicked;

    // The tap: the event system's click on the customer's collider (its data is not used).
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;
    void OnPointerClick();

    const Engine::Content::CallbackList& OnCustomerClicked() const { return onCustomerClicked; }
    // Scaled time of the last accepted tap (0 before any).
    float LastClickTime() const { return lastClickTime; }

protected:
    void Awake() override;
    void Start() override;

private:
    Behaviors::CustomerInteractionBehavior* InteractionBehavior();
    Engine::Routine WalkingSpeedBoost();
    Engine::Routine InteractionBoost();

    float lastClickTime = 0;
    Engine::Ref<Behaviors::CustomerInteractionBehavior> interactionBehavior;
};

} // namespace Larkspur::Market::Customers
