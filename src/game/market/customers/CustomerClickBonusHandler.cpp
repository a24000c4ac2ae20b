/*
 * Turns an accepted click into two routines that run side by side, one driving the speed modifier
 * and the other the interaction behaviour. They share no state beyond the click that started them,
 * and a new click replaces both. The targets are looked up again at every step, so a missing one
 * makes that step do nothing while its curve runs on.
 */
#include "game/market/customers/CustomerClickBonusHandler.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/market/customers/Customer.h"
#include "game/market/customers/CustomerSpeedModifier.h"
#include "game/market/customers/behaviors/CustomerInteractionBehavior.h"

namespace Larkspur::Market::Customers {

void CustomerClickBonusHandler::Awake() {
    if (!customer.IsSet()) {
        customer = GetComponent<Customer>();
    }
    if (!customerSpeedModifier.IsSet()) {
        customerSpeedModifier = GetComponent<CustomerSpeedModifier>();
    }
}

void CustomerClickBonusHandler::Start() {
    // Called to fill the cached reference early; the result is not needed here.
    InteractionBehavior();
}

Behaviors::CustomerInteractionBehavior* CustomerClickBonusHandler::InteractionBehavior() {
    // A failed lookup is not remembered: while the reference is unset, later calls try again.
    if (!interactionBehavior.IsSet()) {
        if (const Customer* owner = customer.Get()) {
            interactionBehavior = owner->GetBehavior<Behaviors::CustomerInteractionBehavior>();
        }
    }
    return interactionBehavior.Get();
}

void CustomerClickBonusHandler::OnPointerClick(Engine::UI::PointerEventData& /*eventData*/) {
    OnPointerClick();
}

void CustomerClickBonusHandler::OnPointerClick() {
    const float now = static_cast<float>(GetWorld().GetTime().TimeSinceStart());
    // With a cooldown of 0.25 and a last click at 10.0, a click at 10.2 is dropped and one at
    // 10.25 is accepted. Dropped clicks do not move lastClickTime, so rapid tapping cannot extend
    // the wait.
    if (now - lastClickTime < clickCooldown) {
        return;
    }
    // Must come before the new routines start; otherwise the older pair would keep writing values
    // from further along the curves over the new ones.
    StopAllRoutines();
    StartRoutine(WalkingSpeedBoost());
    StartRoutine(InteractionBoost());
    onCustomerClicked.Invoke();
    lastClickTime = now;
}

Engine::Routine CustomerClickBonusHandler::WalkingSpeedBoost() {
    const float duration = clickSpeedBoostOverTime.Duration();
    float t = 0;
    while (t < duration) {
        // Time advances before the curve is read, so the last step lands on or past the end. For a
        // 3 s curve, t = 2.99 and a 0.02 s frame give 3.01, and the end value is applied rather
        // than a small leftover bonus.
        t += GetWorld().GetTime().DeltaTime();
        if (CustomerSpeedModifier* modifier = customerSpeedModifier.Get()) {
            modifier->SetAdditiveSpeedBonus(clickSpeedBoostOverTime.Evaluate(t),
                                            CustomerSpeedModifier::ClickBonusName);
        }
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine CustomerClickBonusHandler::InteractionBoost() {
    const float duration = lookingForProductSpeedMultiplierOverTime.Duration();
    float t = 0;
    while (t < duration) {
        // Steps as in WalkingSpeedBoost, so the multiplier finishes on the curve's end value,
        // which is 1 with the default curve.
        t += GetWorld().GetTime().DeltaTime();
        if (Behaviors::CustomerInteractionBehavior* behavior = InteractionBehavior()) {
            behavior->SetInteractionProgressMultiplier(lookingForProductSpeedMultiplierOverTime.Evaluate(t));
        }
        co_await Engine::WaitForNextFrame{};
    }
}

void CustomerClickBonusHandler::Describe(Engine::Content::TypeDescription<CustomerClickBonusHandler>& d) {
    // The first two fields are optional because Awake fills them from the same object.
    d.Field("customer", &CustomerClickBonusHandler::customer);
    d.Field("customerSpeedModifier", &CustomerClickBonusHandler::customerSpeedModifier);
    d.Field("clickCooldown", &CustomerClickBonusHandler::clickCooldown);
    d.Field("lookingForProductSpeedMultiplierOverTime",
            &CustomerClickBonusHandler::lookingForProductSpeedMultiplierOverTime);
    d.Field("clickSpeedBoostOverTime", &CustomerClickBonusHandler::clickSpeedBoostOverTime);
    d.Field("onCustomerClicked", &CustomerClickBonusHandler::onCustomerClicked);
}

} // namespace Larkspur::Market::Customers
