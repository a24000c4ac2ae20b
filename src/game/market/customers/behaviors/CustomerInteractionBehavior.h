// CustomerInteractionBehavior: the customer goes to the section's interaction area, claims a free
// interaction point, walks to it, turns to its direction and lets the point's interaction drive it
// through the ICustomerInteractionController operations until the interaction finishes.
//
// States: HeadingToInteractionPoint (walking to a random waiting position of the section's
// interaction-points wait locator; every frame without a point it asks the section for a random
// free one, claims it and walks to its start locator) -> FacingInteractionPoint (arrived: stopped,
// turning in 0.3 s to the start locator's rotation) -> Interaction (the point runs; it ends with
// NotifyInteractionFinished, which releases the point, restores the default body state and tells
// the customer).
//
// Every frame while active it writes InteractionProgressMultiplier to the animation controller's
// interaction speed; the multiplier is also the SpeedScale the point reads, and the tap bonus
// raises it for a few seconds.
//
// Sound-behaviour choices: a claimed point whose object is destroyed before the customer reaches
// it is released and another one is looked for; a customer destroyed while it holds a point
// releases it. A section without a wait locator lets its customers look for a point where they
// stand.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/market/customers/InterfaceRef.h"
#include "game/market/customers/behaviors/CustomerBehaviorBase.h"
#include "game/market/customers/interactions/ICustomerInteractionController.h"

namespace Larkspur::Market::Customers::Interactions {
class IInteraction;
}

namespace Larkspur::Market::Customers::Behaviors {

class CustomerInteractionBehavior : public CustomerBehaviorBase,
                                    public Interactions::ICustomerInteractionController {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerInteractionBehavior>&) {}

    enum class InternalState : int {
        HeadingToInteractionPoint = 0,
        FacingInteractionPoint = 1,
        Interaction = 2
    };

    // Seconds of the turn towards the point's direction on arrival.
    static constexpr float FacingDuration = 0.3f;

    void StartBehavior() override;
    void UpdateBehavior() override;

    // ICustomerInteractionController.
    Engine::Transform& CustomerRoot() override;
    float SpeedScale() const override { return interactionProgressMultiplier; }
    void PlayAnimation(const std::string& animationName) override;
    void SetInteractionProgress(float progress) override;
    void NotifyInteractionFinished() override;
    void SetHeldItem(const std::string& heldItemName) override;
    void PlayHandsAnimation(const std::string& handsAnimationName) override;

    // True while this is the customer's active behaviour and the point's interaction runs.
    bool Interacting() const;
    InternalState State() const { return state; }
    // The claimed point; null until one is claimed and again once it is released.
    Interactions::IInteraction* InteractionPoint() const { return interactionPoint.Get(); }
    float InteractionProgressMultiplier() const { return interactionProgressMultiplier; }
    void SetInteractionProgressMultiplier(float multiplier) { interactionProgressMultiplier = multiplier; }
    // In [0, 1].
    float InteractionProgress() const { return interactionProgress; }

protected:
    void OnDestroy() override;

private:
    void ClaimFreePoint();
    void FacePoint(Interactions::IInteraction& point);
    void ReleasePoint();

    InterfaceRef<Interactions::IInteraction> interactionPoint;
    InternalState state = InternalState::HeadingToInteractionPoint;
    float interactionProgressMultiplier = 1;
    float interactionProgress = 0;
};

} // namespace Larkspur::Market::Customers::Behaviors
