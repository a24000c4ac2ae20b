// CustomerAnimationController: the customer's presentation as the customer logic sees it, on the
// engine's Animator. The animator's layer 0 is the body, layer 1 the hands.
//
// - CustomerVelocity and InteractionSpeed write the animator's float parameters "Velocity" (the
//   walk blend) and "InteractionSpeed" (the speed multiplier of interaction states).
// - SetAnimationState cross-fades the body to a state over CrossFadeDuration seconds of animator
//   time, a fixed duration whatever the state's length.
// - SetHandsState plays a hands state from its beginning, without a transition; the same state
//   twice restarts it.
// - The animator is the authored one, or else the first on the customer or its children, looked up
//   when the component is created and again on first use if it was not there yet. Without one every
//   call does nothing.
//
// Unknown state names are the animator's content warnings. Nothing here allocates per frame: the
// parameter hashes are computed once.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/market/customers/ICustomerAnimationController.h"

#include <string>

namespace Larkspur::Market::Customers::Presentation {

class CustomerAnimationController : public Engine::Component, public ICustomerAnimationController {
public:
    static void Describe(Engine::Content::TypeDescription<CustomerAnimationController>& d);

    static constexpr int BodyLayer = 0;
    static constexpr int HandsLayer = 1;
    static constexpr float CrossFadeDuration = 0.2f;

    // Authored.
    Engine::Ref<Engine::Animator> animator;
    std::string defaultState = "Walk";
    std::string defaultHandsState = "None";

    int velocityPropertyHash = Engine::Animator::StringToHash("Velocity");
    int interactionSpeedHash = Engine::Animator::StringToHash("InteractionSpeed");

    void SetCustomerVelocity(float customerVelocity) override;
    void SetInteractionSpeed(float interactionSpeed) override;
    void SetAnimationState(const std::string& stateName) override;
    void SetDefaultAnimationState() override;
    void SetHandsState(const std::string& stateName) override;
    void SetDefaultHandsState() override;

    // The animator driven, or null when the customer has none.
    Engine::Animator* GetAnimator();

protected:
    void Awake() override;
};

} // namespace Larkspur::Market::Customers::Presentation
